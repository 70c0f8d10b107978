#include "app/read_number.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace app {

// The browser build's libc++ has no floating-point from_chars: strtod there, held to the same
// form.
bool ReadNumber(const std::string& word, double& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    if (word.empty() || word[0] == '+' || std::isspace(static_cast<unsigned char>(word[0])) ||
        word.find_first_of("xX") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && errno != ERANGE;
#else
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
#endif
}

}  // namespace app
