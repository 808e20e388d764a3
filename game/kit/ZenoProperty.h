#pragma once

// A property with a virtual getter returning a copy and a virtual setter taking a value.
#define ZENO_PROPERTY(Type, Name)                                  \
public:                                                            \
    virtual Type get##Name() const { return Name##_; }             \
    virtual void set##Name(Type v) { Name##_ = std::move(v); }     \
private:                                                           \
    Type Name##_{};                                                \
public:
