// The recording log of launches, allocations, copies and device sums.
#include "state.h"

#include <atomic>
#include <cstdio>

namespace cuda_cpu {
namespace {

struct Log {
  std::atomic<bool> on{false};
  std::atomic<bool> recordOnly{false};
  std::mutex mutex;
  std::vector<control::Event> events;
};

Log& log() {
  static Log* l = new Log;
  return *l;
}

std::string dims(const dim3& d) {
  return "(" + std::to_string(d.x) + "," + std::to_string(d.y) + "," + std::to_string(d.z) + ")";
}

std::string address(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

}  // namespace

bool recordingOn() {
  return log().on.load(std::memory_order_relaxed);
}

bool recordOnly() {
  return log().recordOnly.load(std::memory_order_relaxed);
}

void record(control::Event event) {
  Log& l = log();
  std::lock_guard lock(l.mutex);
  if (l.on) l.events.push_back(std::move(event));
}

}  // namespace cuda_cpu

namespace cuda_cpu::control {

void startRecording() {
  Log& l = log();
  std::lock_guard lock(l.mutex);
  l.events.clear();
  l.on = true;
}

void setRecordOnly(bool on) {
  log().recordOnly = on;
}

void stopRecording() {
  log().on = false;
}

void clearRecording() {
  Log& l = log();
  std::lock_guard lock(l.mutex);
  l.events.clear();
}

std::vector<Event> recording() {
  Log& l = log();
  std::lock_guard lock(l.mutex);
  return l.events;
}

std::string Event::describe() const {
  std::string text;
  switch (kind) {
    case Launch: {
      text = "launch " + name + " grid" + dims(grid) + " block" + dims(block) + " (";
      for (size_t i = 0; i < arguments.size(); ++i) text += (i ? ", " : "") + arguments[i];
      text += ")";
      if (rejected) text += " rejected";
      return text;
    }
    case Malloc:
      text = "malloc " + std::to_string(bytes) + " -> " + address(pointer);
      break;
    case Free:
      text = "free " + address(pointer);
      break;
    case Memcpy:
      text = "memcpy kind " + std::to_string(copyKind) + " " + std::to_string(bytes) + " " +
             address(source) + " -> " + address(pointer);
      break;
    case Memset:
      text = "memset " + address(pointer) + " " + std::to_string(bytes);
      break;
    case DeviceSum:
      text = "device sum " + address(pointer) + " " + std::to_string(bytes);
      break;
  }
  if (failed) text += " failed";
  return text;
}

}  // namespace cuda_cpu::control
