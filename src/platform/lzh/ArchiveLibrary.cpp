// libarchive is loaded when an archive is first read, not with the program:
// the start-up needs neither it nor what it brings along (XML, crypto and
// compression libraries). The readers call the libarchive functions below as
// they would call the library; each one looks up the real function in the
// library, loaded on the first call, and hands its arguments on. They are
// hidden, so they stand in for libarchive only inside this library: a program
// that links libarchive itself keeps calling it directly.
//
// A reader that calls a libarchive function not listed here does not link
// (the library is not a link dependency any more): add it to the list.
#pragma GCC visibility push(hidden)
#include <archive.h>
#include <archive_entry.h>
#pragma GCC visibility pop

#include <dlfcn.h>
#include <string>

namespace {

void* archiveLibrary()
{
    static void* const handle = dlopen(VOK_LIBARCHIVE_SONAME, RTLD_LAZY | RTLD_LOCAL);
    return handle;
}

// Why the library could not be used, for archive_error_string().
const char* loadFailure()
{
    static const std::string why = [] {
        const char* e = archiveLibrary() ? nullptr : dlerror();
        return std::string(VOK_LIBARCHIVE_SONAME " cannot be loaded") + (e ? std::string(": ") + e : std::string());
    }();
    return why.c_str();
}

template <class F>
F realFunction(const char* name)
{
    void* const lib = archiveLibrary();
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

}  // namespace

// Defines `name` with the parameters `params` (types and names) that calls
// the library's function of that name with `args`, or returns `failed` when
// the library or the function is not there.
#define VK_ARCHIVE_FORWARD(ret, name, params, args, failed)                    \
    extern "C" __attribute__((visibility("hidden"))) ret name params          \
    {                                                                           \
        static const auto real = realFunction<ret(*) params>(#name);            \
        return real ? real args : (failed);                                     \
    }

VK_ARCHIVE_FORWARD(struct archive*, archive_read_new, (void), (), nullptr)
VK_ARCHIVE_FORWARD(int, archive_read_support_format_lha, (struct archive * a), (a), ARCHIVE_FATAL)
VK_ARCHIVE_FORWARD(int, archive_read_open_filename, (struct archive * a, const char* file, size_t block),
                   (a, file, block), ARCHIVE_FATAL)
VK_ARCHIVE_FORWARD(int, archive_read_next_header, (struct archive * a, struct archive_entry** entry), (a, entry),
                   ARCHIVE_FATAL)
VK_ARCHIVE_FORWARD(int, archive_read_data_block,
                   (struct archive * a, const void** buff, size_t* size, la_int64_t* offset), (a, buff, size, offset),
                   ARCHIVE_FATAL)
VK_ARCHIVE_FORWARD(int, archive_read_data_skip, (struct archive * a), (a), ARCHIVE_FATAL)
VK_ARCHIVE_FORWARD(int, archive_read_free, (struct archive * a), (a), ARCHIVE_OK)
VK_ARCHIVE_FORWARD(const char*, archive_error_string, (struct archive * a), (a), loadFailure())
