// The image-effect suite: effect and clip properties, clips, images and
// image memory.
#include "host/objects.h"

#include <ofxImageEffect.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace ofxhost {

namespace {

// Images handed out, by their property-set handle, so that a release finds
// the effect that owns the image and the render that fetched it.
struct Owner {
  // The effect whose images map owns the fetched image; a release erases the image from that map.
  Effect* effect;
  // The render that fetched the image; forgetImages matches on this pointer to drop images the
  // plug-in never released.
  const ActionCall* call;
};
std::mutex gImagesMutex;
// Keyed by the image's property-set address, which is also the handle given to the plug-in. It is
// guarded by gImagesMutex alone, which is always released before an instance mutex is taken.
std::map<PropertySet*, Owner> gImages;

// What a clip shows in the render the calling thread works for.
ClipRender* clipRender(Clip& c, ActionCall** callOut = nullptr) {
  // currentCall gives the calling thread's own call, or the only call in progress on the instance.
  // With no instance, or no call it can attribute, there is no render to show.
  Instance* inst = c.effect().instance();
  ActionCall* call = inst ? inst->currentCall() : nullptr;
  if (!call) return nullptr;
  auto it = call->clips.find(&c);
  // A clip that the render did not bind, such as a Source on an effect without one, has no image
  // in this call.
  if (it == call->clips.end()) return nullptr;
  if (callOut) *callOut = call;
  return it->second;
}

OfxStatus getPropertySet(OfxImageEffectHandle h, OfxPropertySetHandle* props) {
  Effect* e = Effect::fromHandle(h);
  if (!e) return kOfxStatErrBadHandle;
  // A null out-pointer is accepted and only validates the handle; the same pattern holds for the
  // other getters below.
  if (props) *props = e->props().handle();
  return kOfxStatOK;
}

OfxStatus getParamSet(OfxImageEffectHandle h, OfxParamSetHandle* set) {
  Effect* e = Effect::fromHandle(h);
  if (!e) return kOfxStatErrBadHandle;
  if (set) *set = e->params().handle();
  return kOfxStatOK;
}

OfxStatus clipDefine(OfxImageEffectHandle h, const char* name, OfxPropertySetHandle* props) {
  Effect* e = Effect::fromHandle(h);
  // Clips can be defined only on a descriptor, never on an instance.
  if (!e || !e->isDescriptor()) return kOfxStatErrBadHandle;
  if (!name || !*name) return kOfxStatErrValue;
  // Defining a name twice fails with kOfxStatErrExists and leaves the first clip untouched.
  if (e->clip(name)) return kOfxStatErrExists;
  Clip* c = e->defineClip(name);
  if (props) *props = c->props().handle();
  return kOfxStatOK;
}

OfxStatus clipGetHandle(OfxImageEffectHandle h, const char* name, OfxImageClipHandle* clip,
                        OfxPropertySetHandle* props) {
  Effect* e = Effect::fromHandle(h);
  if (!e) return kOfxStatErrBadHandle;
  Clip* c = name ? e->clip(name) : nullptr;
  // A null or unknown name answers kOfxStatErrUnknown rather than a bad-handle error.
  if (!c) return kOfxStatErrUnknown;
  if (clip) *clip = c->handle();
  if (props) *props = c->props().handle();
  return kOfxStatOK;
}

OfxStatus clipGetPropertySet(OfxImageClipHandle h, OfxPropertySetHandle* props) {
  Clip* c = Clip::fromHandle(h);
  if (!c) return kOfxStatErrBadHandle;
  if (props) *props = c->props().handle();
  return kOfxStatOK;
}

OfxStatus clipGetImage(OfxImageClipHandle h, OfxTime time, const OfxRectD*,
                       OfxPropertySetHandle* image) {
  Clip* c = Clip::fromHandle(h);
  if (!c || !image) return kOfxStatErrBadHandle;
  Effect& e = c->effect();
  ActionCall* call = nullptr;
  ClipRender* r = clipRender(*c, &call);
  // A fetch outside a render, or from a clip the render left unconnected, fails with
  // kOfxStatFailed.
  if (!r || !r->spec.present) return kOfxStatFailed;

  static std::atomic<unsigned long> serial{0};
  auto img = std::make_unique<FetchedImage>();
  PropertySet& p = img->props;
  p.define(imageProps());
  p.setString(kOfxImageEffectPropPixelDepth, r->spec.depth);
  p.setString(kOfxImageEffectPropComponents, r->spec.components);
  // Premultiplication is taken from the clip's own properties, not from the render request.
  p.setString(kOfxImageEffectPropPreMultiplication,
              c->props().getString(kOfxImageEffectPropPreMultiplication));
  p.setDoubles(kOfxImageEffectPropRenderScale, {r->spec.renderScaleX, r->spec.renderScaleY});
  p.setPointer(kOfxImagePropData, r->buffer.data());
  p.setInts(kOfxImagePropBounds, {r->bounds.x1, r->bounds.y1, r->bounds.x2, r->bounds.y2});
  // The region of definition equals the image bounds, because the host renders exactly the bounds
  // it allocated.
  p.setInts(kOfxImagePropRegionOfDefinition,
            {r->bounds.x1, r->bounds.y1, r->bounds.x2, r->bounds.y2});
  p.setInt(kOfxImagePropRowBytes, r->rowBytes);
  p.setString(kOfxImagePropUniqueIdentifier,
              c->name() + "@" + std::to_string(time) + "#" + std::to_string(++serial));

  PropertySet* key = &img->props;
  {
    std::lock_guard<std::mutex> lock(gImagesMutex);
    // The global map is updated and unlocked before the instance mutex is taken, matching the lock
    // order in clipReleaseImage and forgetImages.
    gImages[key] = Owner{&e, call};
  }
  {
    std::lock_guard<std::mutex> lock(e.instance()->mutex());
    if (call->log) {
      ++call->log->imagesFetched;
      call->log->clipsFetched.push_back(c->name());
    }
    // Ownership passes to the effect; the property set stays alive until a release or the end of
    // the render erases it.
    e.images[key] = std::move(img);
  }
  *image = key->handle();
  return kOfxStatOK;
}

OfxStatus clipReleaseImage(OfxPropertySetHandle h) {
  PropertySet* key = PropertySet::fromHandle(h);
  Owner owner{};
  {
    std::lock_guard<std::mutex> lock(gImagesMutex);
    // A null handle, an unknown one, or a second release of the same image all end here with
    // kOfxStatErrBadHandle, because the first release erased the entry.
    auto it = key ? gImages.find(key) : gImages.end();
    if (it == gImages.end()) return kOfxStatErrBadHandle;
    owner = it->second;
    gImages.erase(it);
  }
  // The render that fetched the image is still under way: its images are
  // forgotten only after it ends, under the same locks.
  Effect* e = owner.effect;
  std::lock_guard<std::mutex> lock(e->instance()->mutex());
  // Only the owning render's log is credited with the release.
  if (owner.call->log) ++owner.call->log->imagesReleased;
  e->images.erase(key);
  return kOfxStatOK;
}

OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle h, OfxTime, OfxRectD* bounds) {
  Clip* c = Clip::fromHandle(h);
  if (!c) return kOfxStatErrBadHandle;
  if (!bounds) return kOfxStatErrValue;
  // During a render the clip reports its image bounds. Otherwise it reports the project extent
  // from origin, with any missing extent value read as 0.
  if (const ClipRender* r = clipRender(*c)) {
    *bounds = OfxRectD{double(r->bounds.x1), double(r->bounds.y1), double(r->bounds.x2),
                       double(r->bounds.y2)};
  } else {
    const auto extent = c->effect().props().getDoubles(kOfxImageEffectPropProjectExtent);
    *bounds = OfxRectD{0.0, 0.0, extent.size() > 0 ? extent[0] : 0.0,
                       extent.size() > 1 ? extent[1] : 0.0};
  }
  return kOfxStatOK;
}

int abortRender(OfxImageEffectHandle) {
  // Renders are never asked to stop early.
  return 0;
}

struct ImageMemory {
  // Every handle is checked against this tag before use, so a handle of another kind is rejected.
  std::uint32_t tag = kTagMemory;
  std::vector<unsigned char> bytes;
  int locks = 0;
};

ImageMemory* memoryFromHandle(OfxImageMemoryHandle h) {
  auto* m = reinterpret_cast<ImageMemory*>(h);
  return m && m->tag == kTagMemory ? m : nullptr;
}

OfxStatus imageMemoryAlloc(OfxImageEffectHandle, size_t n, OfxImageMemoryHandle* out) {
  if (!out) return kOfxStatErrValue;
  // Allocation failure is reported as a status rather than an exception, because exceptions must
  // not cross into the plug-in.
  auto* m = new (std::nothrow) ImageMemory;
  if (!m) return kOfxStatErrMemory;
  try {
    // An oversized request throws from resize; the block is freed and kOfxStatErrMemory returned.
    m->bytes.resize(n);
  } catch (...) {
    delete m;
    return kOfxStatErrMemory;
  }
  *out = reinterpret_cast<OfxImageMemoryHandle>(m);
  return kOfxStatOK;
}

OfxStatus imageMemoryFree(OfxImageMemoryHandle h) {
  ImageMemory* m = memoryFromHandle(h);
  if (!m) return kOfxStatErrBadHandle;
  m->tag = kTagDead;
  delete m;
  return kOfxStatOK;
}

OfxStatus imageMemoryLock(OfxImageMemoryHandle h, void** ptr) {
  ImageMemory* m = memoryFromHandle(h);
  if (!m) return kOfxStatErrBadHandle;
  // The lock count is only kept, and the bytes never move, so every lock returns the same pointer.
  ++m->locks;
  if (ptr) *ptr = m->bytes.data();
  return kOfxStatOK;
}

OfxStatus imageMemoryUnlock(OfxImageMemoryHandle h) {
  ImageMemory* m = memoryFromHandle(h);
  if (!m) return kOfxStatErrBadHandle;
  // Unlocking an unlocked block is accepted and leaves the count at zero.
  if (m->locks > 0) --m->locks;
  return kOfxStatOK;
}

// The initialiser is positional, so the order must match the member order of
// OfxImageEffectSuiteV1.
const OfxImageEffectSuiteV1 kSuite = {
    getPropertySet,     getParamSet,      clipDefine,       clipGetHandle,
    clipGetPropertySet, clipGetImage,     clipReleaseImage, clipGetRegionOfDefinition,
    abortRender,        imageMemoryAlloc, imageMemoryFree,  imageMemoryLock,
    imageMemoryUnlock,
};

}  // namespace

// Images the plug-in did not release by the end of a render are dropped with
// it; the render's log shows them as fetched but not released. Images of the
// instance's other renders stay.
void forgetImages(Effect& effect, const ActionCall& call) {
  // Handles are collected under the global lock first; the effect's map is then changed under the
  // instance lock, keeping the same lock order as a release.
  std::vector<PropertySet*> dropped;
  {
    std::lock_guard<std::mutex> lock(gImagesMutex);
    for (auto it = gImages.begin(); it != gImages.end();) {
      // Only images fetched by this call are dropped; a concurrent render's images have a
      // different call pointer and stay.
      if (it->second.call == &call) {
        dropped.push_back(it->first);
        it = gImages.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::lock_guard<std::mutex> lock(effect.instance()->mutex());
  for (PropertySet* key : dropped) effect.images.erase(key);
}

const void* imageEffectSuite() {
  return &kSuite;
}

}  // namespace ofxhost
