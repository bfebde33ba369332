/*
 * Stores a frame's commands, with the triangles of all geometry commands in two shared arrays.
 * Each command holds offsets into them, which stay right as the arrays grow.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <atomic>

namespace tales {

std::uint64_t NewPictureVersion() {
  // One counter serves every caller on any thread. The first version is 1, so a PixelPicture's
  // initial 0 is never handed out.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void DrawList::AddGeometry(const Sprite* picture, std::span<const Vertex> vertices,
                           std::span<const int> indices) {
  // Taken before the inserts, while the sizes are still the new data's start: after one quad of 4
  // vertices, firstVertex is 4. The indices are copied unshifted and count from there.
  GeometryCommand command{picture, static_cast<std::uint32_t>(vertices_.size()),
                          static_cast<std::uint32_t>(vertices.size()),
                          static_cast<std::uint32_t>(indices_.size()),
                          static_cast<std::uint32_t>(indices.size())};
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  commands_.push_back(command);
}

bool LightCommand::Lights(std::string_view layer) const {
  return layers.empty() || std::find(layers.begin(), layers.end(), layer) != layers.end();
}

void DrawList::Clear() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  lights_.clear();
  // SetBloom keeps the first bloom it gets, so without this reset an old frame's bloom would block
  // the next.
  bloom_.reset();
  view_.reset();
  screenLines_.clear();
}

std::span<const Vertex> DrawList::VerticesOf(const GeometryCommand& command) const {
  // The span points into the shared array, so a later AddGeometry may leave it dangling.
  return std::span(vertices_).subspan(command.firstVertex, command.vertexCount);
}

std::span<const int> DrawList::IndicesOf(const GeometryCommand& command) const {
  return std::span(indices_).subspan(command.firstIndex, command.indexCount);
}

}  // namespace tales
