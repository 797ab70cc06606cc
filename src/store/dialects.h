/*
 * Declares make_dialect: the Dialect subclass for a Backend, null when none matches.
 */
#pragma once

#include "store/database.h"
#include "store/dialect.h"
#include "store/text_collation.h"

#include <memory>

namespace quil {

std::unique_ptr<Dialect> make_dialect(Backend backend);

} // namespace quil
