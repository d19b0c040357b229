/*
 * Appends a name; its Key is its position, counting from zero.
 */
#include "platform/foundation/JsonKeys.h"

JsonKeys::Key JsonKeys::add(QLatin1StringView name)
{
    m_names.push_back(name);
    return Key{ int(m_names.size()) - 1 };
}
