#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

// The game's only way into the host shell: static methods of the host activity class,
// looked up by class, name and signature as the host's native call interface does. A method
// the host does not provide is simply absent; callers decide what that means.
class HostBridge {
public:
    static constexpr const char* kHostClass = "com/zeno/games/mirabel/Mirabel";

    using Value = std::variant<std::monostate, int, bool, std::string>;
    using Method = std::function<Value(const std::vector<Value>& args)>;

    static HostBridge& getInstance();

    void registerMethod(const std::string& className, const std::string& name, const std::string& signature,
                        Method method);
    // Forgets every method (tests, teardown).
    static void reset();
    // Null when the host has no such method.
    const Method* findMethod(const std::string& className, const std::string& name,
                             const std::string& signature) const;

    // Looks the method up on the host class and calls it; false when it is missing.
    bool callStatic(const std::string& name, const std::string& signature, const std::vector<Value>& args,
                    Value* result = nullptr) const;

private:
    std::map<std::tuple<std::string, std::string, std::string>, Method> methods_;
};
