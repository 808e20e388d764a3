// The launch check over a copy of the built resource tree, one file damaged or removed per
// row: an essential one is named, anything else lets the game start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/base/AssetContract.h"
#include "engine/platform/FileUtils.h"
#include "game/app/ResourceCheck.h"

namespace fs = std::filesystem;

namespace {
enum class Damage { None, Remove, Garbage };

class ResourceCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* built = std::getenv("MIRABEL_RES_DIR");
        ASSERT_TRUE(built && *built) << "the tests run against the built resource tree";
        built_ = built;
        copy_ = fs::temp_directory_path() / ("mirabel-res-" + std::to_string(::getpid()));
        fs::remove_all(copy_);
        fs::copy(built_, copy_, fs::copy_options::recursive);
        ::setenv("MIRABEL_RES_DIR", copy_.c_str(), 1);
        eng::FileUtils::reset();
    }
    void TearDown() override {
        ::setenv("MIRABEL_RES_DIR", built_.c_str(), 1);
        eng::FileUtils::reset();
        fs::remove_all(copy_);
    }
    // Damages one file of the copy and returns what the check says; the file is put back.
    ResourceCheck::Fault checkWith(const std::string& file, Damage damage) {
        const fs::path path = copy_ / file, kept = copy_ / (file + ".kept");
        if (damage != Damage::None) fs::rename(path, kept);
        if (damage == Damage::Garbage) std::ofstream(path) << "{\"not\": [what was here";
        eng::FileUtils::reset();
        ResourceCheck::Fault fault = ResourceCheck::firstFault();
        if (damage != Damage::None) {
            fs::remove(path);
            fs::rename(kept, path);
        }
        return fault;
    }

    std::string built_;
    fs::path copy_;
};
}  // namespace

TEST_F(ResourceCheckTest, NamesTheEssentialFileThatIsDamagedOrMissing) {
    struct Case {
        const char* file;
        Damage damage;
        const char* named;  // empty: the game starts
    } cases[] = {
        {"UIFile/UIHead.csb", Damage::None, ""},
        {"UIFile/UIHead.csb", Damage::Garbage, "UIFile/UIHead.csb"},
        {"UIFile/UIHead.csb", Damage::Remove, "UIFile/UIHead.csb"},
        {"UIFile/UILogo.csb", Damage::Garbage, "UIFile/UILogo.csb"},
        {"ImgRes/head/title_bg.png", Damage::Remove, "ImgRes/head/title_bg.png"},
        {"ImgRes/English_Head.plist", Damage::Garbage, "ImgRes/English_Head.plist"},
        {"ImgRes/Chinese_Head.png", Damage::Garbage, "ImgRes/Chinese_Head.png"},
        {"UIFile/SelectRole.csb", Damage::Garbage, "UIFile/SelectRole.csb"},
        {"ImgRes/select/select_bg.png", Damage::Remove, "ImgRes/select/select_bg.png"},
        {"ImgRes/Dialog.plist", Damage::Garbage, "ImgRes/Dialog.plist"},
        {"ImgRes/Dialog.png", Damage::Remove, "ImgRes/Dialog.png"},
        {"font/fnt_mirabel1.fnt", Damage::Remove, "font/fnt_mirabel1.fnt"},
        {"font/fnt_mirabel1.fnt", Damage::Garbage, "font/fnt_mirabel1.fnt"},
        {"font/fnt_mirabel1.png", Damage::Garbage, "font/fnt_mirabel1.png"},
        // The game plays on without these; their loaders name them in the log.
        {"Sound/btn_click.wav", Damage::Remove, ""},
        {"Config/Language_English_T.json", Damage::Remove, ""},
        {"ImgRes/Eyes.plist", Damage::Garbage, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.damage == Damage::Remove ? " removed" : " damaged"));
        ResourceCheck::Fault fault = checkWith(c.file, c.damage);
        EXPECT_EQ(fault.file, c.named) << fault.why;
        if (*c.named) { EXPECT_FALSE(fault.why.empty()); }
    }
}

// The essential files are names the code uses: each is declared with the code that loads it.
TEST_F(ResourceCheckTest, EveryEssentialFileIsDeclaredByItsUser) {
    for (const std::string& file : ResourceCheck::essentialFiles()) {
        bool declared = false;
        for (const eng::AssetDeclaration& d : eng::AssetContract::registry().declarations())
            for (const std::string& name : d.names) declared |= d.kind == eng::AssetKind::File && name == file;
        EXPECT_TRUE(declared) << file;
    }
}
