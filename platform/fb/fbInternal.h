#pragma once
// Shared by this layer's sources only: the status wrapper and the calls that turn Firebird failures into fb::Error.
#include "platform/fb/fbError.h"

#include <firebird/Interface.h>
#include <QString>

namespace fb::detail {

Firebird::IMaster *master();
inline Firebird::IUtil *util() { return master()->getUtilInterface(); }

// A status wrapper whose failures become fb::Error.
class Status {
public:
    Status() : wrapper_(master()->getStatus()) {}
    ~Status() { wrapper_.dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::ThrowStatusWrapper *operator&() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

// Runs f(status) and converts Firebird's exception into fb::Error.
template <class F>
auto call(F &&f)
{
    Status status;
    try {
        return f(&status);
    } catch (const Firebird::FbException &e) {
        throw Error::fromStatus(e.getStatus());
    }
}

// The same with a status wrapper kept by the caller (statements run in loops reuse theirs).
template <class F>
auto callWith(Status &status, F &&f)
{
    try {
        return f(&status);
    } catch (const Firebird::FbException &e) {
        throw Error::fromStatus(e.getStatus());
    }
}

// Releases an interface without letting a failure escape (cleanup paths).
template <class T>
void release(T *&object)
{
    if (object) {
        object->release();
        object = nullptr;
    }
}

} // namespace fb::detail
