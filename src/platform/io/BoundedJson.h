#pragma once
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

/// The one way the game reads JSON (and the data store's CBOR): like nlohmann's parse, but refusing nesting deeper
/// than c_MaxDepth, because copying and walking a value recurses once per level and a hostile or damaged file nested
/// a hundred thousand deep would overflow the stack long after the parse. Nothing here throws.
namespace BoundedJson {

/// Arrays and objects inside each other; the deepest shipped asset uses a dozen.
constexpr std::size_t c_MaxDepth = 128;

/// nlohmann's own tree builder, with a count of the open arrays and objects.
template <class BasicJson> class DepthLimitedBuilder {
public:
    explicit DepthLimitedBuilder(BasicJson& result) : m_Builder(result, false) {}

    using number_integer_t = typename BasicJson::number_integer_t;
    using number_unsigned_t = typename BasicJson::number_unsigned_t;
    using number_float_t = typename BasicJson::number_float_t;
    using string_t = typename BasicJson::string_t;
    using binary_t = typename BasicJson::binary_t;

    bool null() { return m_Builder.null(); }
    bool boolean(bool value) { return m_Builder.boolean(value); }
    bool number_integer(number_integer_t value) { return m_Builder.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return m_Builder.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) { return m_Builder.number_float(value, text); }
    bool string(string_t& value) { return m_Builder.string(value); }
    bool binary(binary_t& value) { return m_Builder.binary(value); }
    bool key(string_t& value) { return m_Builder.key(value); }
    bool start_object(std::size_t length) { return Open() && m_Builder.start_object(length); }
    bool end_object() { return Close() && m_Builder.end_object(); }
    bool start_array(std::size_t length) { return Open() && m_Builder.start_array(length); }
    bool end_array() { return Close() && m_Builder.end_array(); }
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& error) {
        if (m_Error.empty()) m_Error = error.what();
        return false;
    }

    /// The parser's message of the first syntax fault.
    const std::string& error() const { return m_Error; }
    bool tooDeep() const { return m_TooDeep; }

private:
    bool Open() {
        m_TooDeep = ++m_Depth > c_MaxDepth;
        return !m_TooDeep;
    }
    bool Close() {
        --m_Depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<BasicJson> m_Builder;
    std::size_t m_Depth = 0;
    bool m_TooDeep = false;
    std::string m_Error;
};

/// The value of text (JSON, or CBOR when cbor), or none with one line in error.
template <class BasicJson>
std::optional<BasicJson> Parse(std::string_view text, std::string& error, bool cbor = false) {
    BasicJson result;
    DepthLimitedBuilder<BasicJson> builder(result);
    bool parsed = false;
    try {
        parsed = BasicJson::sax_parse(
            text, &builder, cbor ? nlohmann::json::input_format_t::cbor : nlohmann::json::input_format_t::json);
    } catch (const nlohmann::json::exception& fault) {  // sizes a binary header claims beyond what memory allows
        error = fault.what();
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        error = "too large to read";
        return std::nullopt;
    }
    if (parsed) return result;
    if (builder.tooDeep())
        error = fmt::format("it is nested deeper than {} levels", c_MaxDepth);
    else
        error = fmt::format("it is not valid {} ({})", cbor ? "CBOR" : "JSON", builder.error());
    return std::nullopt;
}

}  // namespace BoundedJson
