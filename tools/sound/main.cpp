// mirabel-sound: synthesises a sound recipe into a 16-bit PCM WAV file.
//   mirabel-sound in.snd out.wav
#include <stdexcept>
#include "common/Args.h"
#include "sound/Recipe.h"
#include "sound/Synth.h"
#include "sound/WavWriter.h"

namespace {

int synthesise(const tools::Args& args) {
    const auto& words = args.positional();
    if (words.size() != 2) throw std::runtime_error("usage: mirabel-sound in.snd out.wav");
    tools::Score score = tools::readRecipe(words[0]);
    tools::writeWav(words[1], tools::renderScore(score), score.rate);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::runTool("mirabel-sound", synthesise, argc, argv); }
