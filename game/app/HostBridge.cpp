/*
 * Keeps the host's methods in one shared map keyed by class, name and signature together, so one
 * name with two signatures makes two entries. Registering an existing key replaces its method, and
 * callStatic looks only under kHostClass.
 */
#include "game/app/HostBridge.h"

HostBridge& HostBridge::getInstance() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::registerMethod(const std::string& className, const std::string& name,
                                const std::string& signature, Method method) {
    methods_[{className, name, signature}] = std::move(method);
}

void HostBridge::reset() { getInstance().methods_.clear(); }

const HostBridge::Method* HostBridge::findMethod(const std::string& className, const std::string& name,
                                                 const std::string& signature) const {
    auto it = methods_.find({className, name, signature});
    return it == methods_.end() ? nullptr : &it->second;
}

bool HostBridge::callStatic(const std::string& name, const std::string& signature,
                            const std::vector<Value>& args, Value* result) const {
    const Method* method = findMethod(kHostClass, name, signature);
    if (!method) return false;
    // Copy: the host may register or drop methods while it runs.
    Method call = *method;
    Value value = call(args);
    // When the method is missing, result is left as it was; a null result simply drops the value.
    if (result) *result = std::move(value);
    return true;
}
