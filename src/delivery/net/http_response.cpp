/*
 * Builds what goes out ahead of a response's body, and small text answers whose body is held in
 * memory. ResponseHead adds the date, the length and the close notice itself, so the field lines
 * stored in a Response must leave these out and each end with CRLF.
 */
#include "delivery/net/http_response.h"

#include <ctime>

#include "delivery/net/http_text.h"

namespace tales::net {
namespace {

std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 412:
      return "Precondition Failed";
    case 414:
      return "URI Too Long";
    case 416:
      return "Range Not Satisfiable";
    case 431:
      return "Request Header Fields Too Large";
    case 503:
      return "Service Unavailable";
    default:
      // A status not listed gets an empty phrase; the space after the number still goes out, as
      // the status line's syntax requires.
      return {};
  }
}

}  // namespace

Response PlainText(int status, std::string text, std::string fields) {
  Response response;
  response.status = status;
  response.fields = "Content-Type: text/plain; charset=utf-8\r\n" + std::move(fields);
  response.text = std::move(text);
  return response;
}

std::string ResponseHead(const Response& response, bool close) {
  // A file's slice of 100 bytes gives 100 here, whatever `text` holds; with neither a file nor a
  // text the length is 0.
  auto length = response.file ? response.length : response.text.size();
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " ";
  head += ReasonPhrase(response.status);
  head += "\r\nDate: " + FormatHttpDate(std::time(nullptr)) + "\r\n" + response.fields;
  // A 304 has no body, and a length it gave would have to be the one of the 200 it stands for.
  if (response.status != 304) head += "Content-Length: " + std::to_string(length) + "\r\n";
  if (close) head += "Connection: close\r\n";
  head += "\r\n";
  return head;
}

}  // namespace tales::net
