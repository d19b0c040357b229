#pragma once

// False for every type, but only once a template is instantiated: a `static_assert` on it refuses
// a call the client's rules forbid, with a message that names the rule, where the call is made.
template<typename...>
inline constexpr bool kRefusedByTheClientRules = false;
