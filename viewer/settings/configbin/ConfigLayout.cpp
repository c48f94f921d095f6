/*
 * Turns the JSON model description into the layouts that decode and encode work with.
 * parseLayoutFile first refuses unsuitable bytes, then parses the text and hands each model to
 * readModel, which gathers fields through readField and finishes with validateLayout. Groups and
 * fields keep their file order, because that order decides their byte positions. The first fault
 * ends the work: its text goes to error and false travels up to the caller.
 */
#include "ConfigLayout.h"

#include "RapidJson.h"

#include <cstring>
#include <set>

namespace configbin {

namespace {

using rapidjson::Value;

// Takes the stored length, so a string with an escaped zero character is not cut short there.
std::string keyOf(const Value& key)
{
    return std::string(key.GetString(), key.GetStringLength());
}

bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

bool readField(const Value& element, const std::string& where, Field& field, std::string* error)
{
    if (!element.IsObject())
        return fail(error, where + ": a field is not an object");
    const Value::ConstMemberIterator name = element.FindMember("name");
    // A missing name is accepted and stays empty; positions depend on the sizes alone.
    if (name != element.MemberEnd()) {
        if (!name->value.IsString())
            return fail(error, where + ": \"name\" is not a string");
        field.name = keyOf(name->value);
    }
    const Value::ConstMemberIterator type = element.FindMember("type");
    // Only the JSON type is tested here: 2.0 or "2" is refused, while 3 passes and is caught later
    // by validateLayout.
    if (type == element.MemberEnd() || !type->value.IsInt())
        return fail(error, where + ": field \"" + field.name + "\" has no integer \"type\"");
    field.size = type->value.GetInt();
    return true;
}

bool readModel(const Value& object, const std::string& model, Layout& layout, std::string* error)
{
    if (!object.IsObject())
        return fail(error, "model \"" + model + "\" is not an object");
    for (Value::ConstMemberIterator g = object.MemberBegin(); g != object.MemberEnd(); ++g) {
        Group group;
        group.name = keyOf(g->name);
        const std::string where = "model \"" + model + "\", group \"" + group.name + "\"";
        if (!g->value.IsArray())
            return fail(error, where + " is not an array");
        for (const Value& element : g->value.GetArray()) {
            Field field;
            if (!readField(element, where, field, error))
                return false;
            group.fields.push_back(std::move(field));
        }
        layout.push_back(std::move(group));
    }
    std::string fault;
    if (!validateLayout(layout, &fault))
        return fail(error, "model \"" + model + "\": " + fault);
    return true;
}

}  // namespace

// The pointer leads into models, so it holds only while that list is unchanged.
const Layout* LayoutFile::find(const std::string& model) const
{
    for (const ModelLayout& entry : models)
        if (entry.model == model)
            return &entry.layout;
    return nullptr;
}

bool parseLayoutFile(const char* text, std::size_t size, LayoutFile& out, std::string* error)
{
    if (size > kMaxLayoutFileSize)
        return fail(error, "the file is larger than 4 MiB");
    // The parser would stop at a NUL silently and skip a byte-order mark.
    if (std::memchr(text, 0, size))
        return fail(error, "the file holds a NUL byte");
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        return fail(error, "the file starts with a byte-order mark");
    rapidjson::Document document;
    // The iterative parser keeps nesting off the call stack, so deeply nested input cannot exhaust
    // it.
    document.Parse<rapidjson::kParseIterativeFlag>(text, size);
    if (document.HasParseError())
        return fail(error, std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError())
                               + " at byte " + std::to_string(document.GetErrorOffset()));
    if (!document.IsObject())
        return fail(error, "the top level is not an object");
    // Collected apart from out, because a later model can still fail after earlier ones were
    // accepted.
    LayoutFile parsed;
    std::set<std::string> seen;
    for (Value::ConstMemberIterator m = document.MemberBegin(); m != document.MemberEnd(); ++m) {
        ModelLayout entry;
        entry.model = keyOf(m->name);
        // rapidjson keeps repeated keys as separate members, so repeats have to be caught here.
        if (!seen.insert(entry.model).second)
            return fail(error, "model \"" + entry.model + "\" is named twice");
        if (!readModel(m->value, entry.model, entry.layout, error))
            return false;
        parsed.models.push_back(std::move(entry));
    }
    out = std::move(parsed);
    return true;
}

}  // namespace configbin
