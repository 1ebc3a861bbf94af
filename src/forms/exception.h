#pragma once

#include "forms/types.h"

#include <exception>

namespace forms {

// A failure the program reports to the user. The message is code-page text; the error box shows it.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message)
        : m_message(std::move(message))
    {
    }

    const AnsiString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }

private:
    AnsiString m_message;
};

// A file could not be opened.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EFOpenError"; }
};

// The JPEG codec reported a fatal fault.
class EJPEG : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EJPEG"; }
};

// A picture needs more memory than the program allows it.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EOutOfMemory"; }
};

// A picture file's extension names no picture kind that the program reads.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EInvalidGraphic"; }
};

// The window system ran out of something the program needs (a timer, a window).
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EOutOfResources"; }
};

}
