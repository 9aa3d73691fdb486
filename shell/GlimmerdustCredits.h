// The credit lines under the title in the settings preview, in order: the author, the
// author's profession, the field of work over two lines, and a contact address. The build
// supplies them (CMake cache variables GLIMMERDUST_CREDIT_*).
#pragma once

#include <array>

inline constexpr std::array<const char*, 5> CreditLines = {
    GLIMMERDUST_CREDIT_NAME,   GLIMMERDUST_CREDIT_PROFESSION, GLIMMERDUST_CREDIT_FIELD1,
    GLIMMERDUST_CREDIT_FIELD2, GLIMMERDUST_CREDIT_CONTACT,
};
