/*
 * Gives content loaders a file's display name, its text or parsed JSON, and a context that loads
 * the assets its fields refer to through Resources.
 */
#include "engine/assets/ContentFile.h"

#include "engine/assets/Resources.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/JsonLimits.h"

namespace engine {

std::string ContentName(const std::filesystem::path& file) {
    std::error_code ec;
    auto relative =
        std::filesystem::relative(file, std::filesystem::weakly_canonical(Resources::contentRoot(), ec), ec);
    // On an error relative gives an empty path; the message then shows the file as it was passed
    // in.
    return relative.empty() ? file.string() : relative.string();
}

std::string ReadContentText(const std::filesystem::path& file) {
    auto text = files::ReadText(file);
    if (!text)
        throw ResourceError("missing file " + file.string());
    return *text;
}

Json ReadContentJson(const std::filesystem::path& file) {
    try {
        // Only JSON errors are caught here, so the ResourceError of a missing file reaches the
        // caller unchanged.
        return ParseJson(ReadContentText(file));
    } catch (const Json::exception& error) {  // a syntax error, or a number beyond a double
        throw ContentError(ContentName(file) + ": not valid JSON: " + error.what());
    }
}

LoadContext ContentContext(const std::string& name) {
    LoadContext context;
    context.file = name;
    context.loadAsset = [](const std::string& path) {
        return std::static_pointer_cast<Object>(Resources::Load(path));
    };
    return context;
}

}  // namespace engine
