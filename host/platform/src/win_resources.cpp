/*
 * Answers string, dialog and version queries about a module. Strings and dialogs come from the
 * table returned by the loaded module's exported HT_Resources function and are found by a linear
 * search for the id. Version data is read from the file on disk instead, so the module need not be
 * loaded: a caller asks for the size, then for the block, then has VerQueryValueW point into that
 * block.
 */
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "host/ht_string.h"
#include "host/win.h"

namespace {
const HT_Resource_Table* resources_of(HINSTANCE module) {
    // A null module asks the program itself, by way of GetProcAddress. A module without the symbol
    // counts as having no resources.
    auto resources = reinterpret_cast<HT_Resources_Fn>(GetProcAddress(module, "HT_Resources"));
    return resources ? resources() : nullptr;
}
}  // namespace

int LoadStringW(HINSTANCE module, UINT id, char16_t* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied first, so that a missing table or id leaves an empty string behind.
    buffer[0] = 0;
    const HT_Resource_Table* table = resources_of(module);
    if (!table) return 0;
    for (std::size_t i = 0; i < table->string_count; ++i) {
        const HT_String_Resource& s = table->strings[i];
        if (s.id != id) continue;
        std::u16string_view text(s.text);
        // One place is kept for the terminator: a text of 10 units with a size of 5 is cut to 4,
        // and 4 is returned.
        std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::copy_n(text.begin(), n, buffer);
        buffer[n] = 0;
        return static_cast<int>(n);
    }
    return 0;
}

// The result points at the template in the module's table, not at a copy.
const HT_Dialog_Template* HT_Find_Dialog_Template(HINSTANCE module, UINT id) {
    const HT_Resource_Table* table = resources_of(module);
    if (!table || !table->dialogs) return nullptr;
    const HT_Dialog_Resources& dialogs = *table->dialogs;
    for (std::size_t i = 0; i < dialogs.count; ++i)
        if (dialogs.templates[i].id == id) return &dialogs.templates[i];
    return nullptr;
}

// Version information: read from the module file's ".ht_version" section (64-bit ELF).
namespace {

constexpr std::uint64_t max_section_names = 1 << 20;  // bytes; a larger table is not a module's

template <class T>
bool read_at(std::ifstream& file, std::uint64_t offset, T* out, std::size_t count = 1) {
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(sizeof(T) * count));
    return static_cast<bool>(file);
}

std::optional<HT_Version_Resource> version_resource_of(const HT_Version_Resource& candidate) {
    if (std::memcmp(candidate.signature, HT_Version_Signature, sizeof candidate.signature) != 0) return std::nullopt;
    // VerQueryValueW works out a length from this count, so a count beyond the maximum is refused
    // before the block reaches a caller.
    if (candidate.translation_count > HT_Version_Resource::max_translations) return std::nullopt;
    return candidate;
}

std::optional<HT_Version_Resource> read_version_resource(const char16_t* path) {
    if (!path) return std::nullopt;
    std::ifstream file(HT_Utf8(path), std::ios::binary);
    Elf64_Ehdr header;
    if (!file || !read_at(file, 0, &header)) return std::nullopt;
    // The section headers are read straight into Elf64_Shdr, so their size must match. An e_shnum
    // of 0 fails here too, as no index is below it, so sections is never empty.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!read_at(file, header.e_shoff, sections.data(), sections.size())) return std::nullopt;
    const Elf64_Shdr& names_section = sections[header.e_shstrndx];
    if (names_section.sh_size > max_section_names) return std::nullopt;
    // The extra zero ends the last name even if the table does not, so strcmp stays inside the
    // buffer.
    std::vector<char> names(names_section.sh_size + 1, '\0');
    if (!read_at(file, names_section.sh_offset, names.data(), names_section.sh_size)) return std::nullopt;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= names_section.sh_size || std::strcmp(&names[section.sh_name], ".ht_version") != 0)
            continue;
        HT_Version_Resource resource;
        // SHT_PROGBITS sections have their bytes in the file. The first section of this name
        // decides: if it is unfit, the search does not go on.
        if (section.sh_type != SHT_PROGBITS || section.sh_size < sizeof resource) return std::nullopt;
        if (!read_at(file, section.sh_offset, &resource)) return std::nullopt;
        return version_resource_of(resource);
    }
    return std::nullopt;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(const char16_t* path, DWORD* handle) {
    if (handle) *handle = 0;
    if (!read_version_resource(path)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return sizeof(HT_Version_Resource);
}

BOOL GetFileVersionInfoW(const char16_t* path, DWORD, DWORD size, void* data) {
    if (!data || size < sizeof(HT_Version_Resource)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::optional<HT_Version_Resource> resource = read_version_resource(path);
    if (!resource) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    std::memcpy(data, &*resource, sizeof *resource);
    return 1;
}

BOOL VerQueryValueW(const void* block, const char16_t* sub_block, void** buffer, UINT* length) {
    if (!block || !sub_block || !buffer || !length) return 0;
    if (std::u16string_view(sub_block) != u"\\VarFileInfo\\Translation") return 0;
    // The block must be one that GetFileVersionInfoW filled. *buffer points into it and is valid
    // only as long as the block is; *length is in bytes, so 2 translations give 8.
    auto* resource = static_cast<HT_Version_Resource*>(const_cast<void*>(block));
    if (resource->translation_count == 0) return 0;
    *buffer = resource->translations;
    *length = static_cast<UINT>(resource->translation_count * sizeof(std::uint32_t));
    return 1;
}
