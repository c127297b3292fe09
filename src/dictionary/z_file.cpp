#include "dictionary/z_file.hpp"

#include "platform/base/strings.hpp"

namespace dict {

const FileDictionary& sys_zFile() {
    static const FileDictionary dictionary = z_file();
    return dictionary;
}

const FileEntry* z_file(const FileDictionary& dictionary, std::string_view zCod) {
    const std::string wanted = base::Upper(base::Trim(zCod));
    for (const FileEntry& entry : dictionary) {
        if (entry.name == wanted) return &entry;
    }
    return nullptr;
}

const FileEntry* z_file(std::string_view zCod) {
    return z_file(sys_zFile(), zCod);
}

} // namespace dict
