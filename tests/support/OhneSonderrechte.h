#pragma once
// What a teacher's rights refuse him, tried although the tests run as the
// superuser (whom no file's rights refuse): the try runs in a forked child
// that keeps its user but gives up every special right, so that each file's
// rights hold for it as they hold for their owner.
//
//   const auto grund = ohneSonderrechte([&] { return TextCodec::writeFile(pfad, "x").grund(); });
//   ASSERT_TRUE(grund.has_value());
#include <QString>

#include <functional>
#include <optional>

// What lauf returned in the child; nullopt when the child could not give up
// its rights or ended without an answer.
std::optional<QString> ohneSonderrechte(const std::function<QString()>& lauf);
