// The errors the system raises, as a small hierarchy of exceptions. Messages are the
// system's own (Portuguese where the game shows or logs them); hosts catch them at the
// boundary of every callback and go on.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// An operation that is not allowed in the object's present state.
class IllegalOperationError : public Error {
public:
    using Error::Error;
};

// A file, network or database operation that failed.
class IOError : public Error {
public:
    using Error::Error;
};

// An operation refused because it would reach outside what it may touch.
class SecurityError : public Error {
public:
    using Error::Error;
};

// A bad argument: a value of the wrong kind, a name that does not exist, malformed text.
class ArgumentError : public Error {
public:
    using Error::Error;
};

} // namespace platform
