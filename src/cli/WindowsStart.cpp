/*
 * Takes the UTF-16 command line from Windows, splits it with CommandLineToArgvW and keeps each
 * argument as UTF-8. Argc and Argv expose a null-terminated char* array that points into those
 * stored strings. It also swaps the buffers of std::cout and std::cerr for HandleBuffer, which
 * gathers bytes and writes them on sync. Output to a console is written as UTF-16 through
 * WriteConsoleW; output to a pipe or file is written as the raw bytes through WriteFile.
 */
#include "cli/WindowsStart.h"

#include <iostream>
#include <streambuf>

#include <windows.h>
#include <shellapi.h>

namespace quv::cli {
namespace {

std::string Utf8(const wchar_t* text)
{
    // With -1 as the length, the size counted includes the terminating zero, so 1 means an empty
    // string and 0 means the conversion failed; both return empty.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();  // the terminating zero
    return bytes;
}

// The length of `bytes` without an incomplete UTF-8 sequence at its end,
// which waits for the rest of its bytes.
std::size_t CompleteLength(const std::string& bytes)
{
    std::size_t start = bytes.size();
    // Looks back over at most four bytes for the lead byte of the last sequence. For a buffer
    // ending E3 81, the 81 is a continuation byte, and E3 needs three bytes but only two are
    // present. The length returned then stops before E3, and those two bytes wait for the rest.
    for (int back = 0; back < 4 && start > 0; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[start - 1]);
        if ((byte & 0xC0) != 0x80) {
            const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return bytes.size() - (start - 1) >= needed ? bytes.size() : start - 1;
        }
        --start;
    }
    return bytes.size();
}

// Gathers what a stream writes and hands it to the system's handle when the
// stream is flushed (stderr after every message, stdout at least at the end).
class HandleBuffer final : public std::streambuf {
public:
    explicit HandleBuffer(DWORD which) : handle_(GetStdHandle(which))
    {
        DWORD mode = 0;
        // GetConsoleMode succeeds only on a console handle, so console_ separates a console from a
        // pipe or file.
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
    }

protected:
    // No put area is ever set, so every write lands here or in overflow. Bytes are written out
    // only once 64 KiB are pending or on sync.
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        pending_.append(data, static_cast<std::size_t>(count));
        if (pending_.size() >= 64 * 1024) {
            sync();
        }
        return count;
    }

    int_type overflow(int_type ch) override
    {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            const char byte = traits_type::to_char_type(ch);
            xsputn(&byte, 1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override
    {
        // A console write holds back a trailing incomplete UTF-8 sequence, so a character split
        // between two flushes is converted whole on the next one.
        const std::size_t length = console_ ? CompleteLength(pending_) : pending_.size();
        if (length == 0 || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
            return 0;
        }
        bool written = true;
        if (console_) {
            const int size = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(length), nullptr, 0);
            std::wstring text(static_cast<std::size_t>(size), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(length), text.data(), size);
            DWORD done = 0;
            written = WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) != 0;
        } else {
            // WriteFile may write fewer bytes than asked, so the loop resumes at the first byte
            // not yet written.
            for (std::size_t start = 0; start < length && written;) {
                DWORD done = 0;
                written = WriteFile(handle_, pending_.data() + start, static_cast<DWORD>(length - start), &done,
                                    nullptr) != 0;
                start += done;
            }
        }
        // The first length bytes are dropped whether or not the write succeeded; any held-back
        // tail stays pending.
        pending_.erase(0, length);
        return written ? 0 : -1;
    }

private:
    HANDLE handle_;
    bool console_ = false;
    std::string pending_;
};

}  // namespace

WindowsStart::WindowsStart()
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide != nullptr && i < count; ++i) {
        arguments_.push_back(Utf8(wide[i]));
    }
    LocalFree(wide);
    // The pointers are taken only once arguments_ is complete, because growing that vector can
    // move the strings' characters.
    for (std::string& argument : arguments_) {
        pointers_.push_back(argument.data());
    }
    // The trailing null makes Argv()[Argc()] null, as it is for the argv that main receives.
    pointers_.push_back(nullptr);

    // The buffers outlive main(): the C++ library flushes the streams after it.
    std::cout.rdbuf(new HandleBuffer(STD_OUTPUT_HANDLE));
    std::cerr.rdbuf(new HandleBuffer(STD_ERROR_HANDLE));
}

}  // namespace quv::cli
