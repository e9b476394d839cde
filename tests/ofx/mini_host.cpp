#include "mini_host.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace mini {

Host* Host::current = nullptr;

size_t Prop::size() const {
  switch (kind) {
    case 's':
      return s.size();
    case 'i':
      return i.size();
    case 'd':
      return d.size();
    case 'p':
      return p.size();
  }
  return 0;
}

namespace {

template <class T>
OfxStatus put(std::vector<T>& v, int idx, const T& value) {
  if (idx < 0 || size_t(idx) > v.size()) return kOfxStatErrBadIndex;
  if (size_t(idx) == v.size())
    v.push_back(value);
  else
    v[size_t(idx)] = value;
  return kOfxStatOK;
}

Prop* slot(OfxPropertySetHandle h, const char* name, char kind, OfxStatus& st) {
  PropSet* ps = PropSet::of(h);
  if (!ps || ps->refused.count(name)) {
    st = kOfxStatErrUnknown;
    return nullptr;
  }
  Prop& p = ps->props[name];
  if (p.kind != kind) p = Prop{}, p.kind = kind;
  st = kOfxStatOK;
  return &p;
}

const Prop* find(OfxPropertySetHandle h, const char* name, char kind, int idx, OfxStatus& st) {
  PropSet* ps = PropSet::of(h);
  auto it = ps ? ps->props.find(name) : decltype(ps->props.end()){};
  if (!ps || it == ps->props.end()) {
    st = kOfxStatErrUnknown;
    return nullptr;
  }
  if (it->second.kind != kind) {
    st = kOfxStatErrValue;
    return nullptr;
  }
  if (idx < 0 || size_t(idx) >= it->second.size()) {
    st = kOfxStatErrBadIndex;
    return nullptr;
  }
  st = kOfxStatOK;
  return &it->second;
}

#define SETTER(fn, T, kind, member)                                      \
  OfxStatus fn(OfxPropertySetHandle h, const char* name, int idx, T v) { \
    OfxStatus st;                                                        \
    Prop* p = slot(h, name, kind, st);                                   \
    return p ? put(p->member, idx, v) : st;                              \
  }
SETTER(setPointer, void*, 'p', p)
SETTER(setDouble, double, 'd', d)
SETTER(setInt, int, 'i', i)
OfxStatus setString(OfxPropertySetHandle h, const char* name, int idx, const char* v) {
  OfxStatus st;
  Prop* p = slot(h, name, 's', st);
  return p ? put(p->s, idx, std::string(v ? v : "")) : st;
}

#define SETTER_N(fn, T, kind, member)                                         \
  OfxStatus fn(OfxPropertySetHandle h, const char* name, int n, T const* v) { \
    OfxStatus st;                                                             \
    Prop* p = slot(h, name, kind, st);                                        \
    if (!p) return st;                                                        \
    p->member.assign(v, v + n);                                               \
    return kOfxStatOK;                                                        \
  }
SETTER_N(setPointerN, void*, 'p', p)
SETTER_N(setDoubleN, double, 'd', d)
SETTER_N(setIntN, int, 'i', i)
OfxStatus setStringN(OfxPropertySetHandle h, const char* name, int n, const char* const* v) {
  OfxStatus st;
  Prop* p = slot(h, name, 's', st);
  if (!p) return st;
  p->s.assign(v, v + n);
  return kOfxStatOK;
}

#define GETTER(fn, T, kind, expr)                                           \
  OfxStatus fn(OfxPropertySetHandle h, const char* name, int idx, T* out) { \
    OfxStatus st;                                                           \
    const Prop* p = find(h, name, kind, idx, st);                           \
    if (p) *out = expr;                                                     \
    return st;                                                              \
  }
GETTER(getPointer, void*, 'p', p->p[size_t(idx)])
GETTER(getDouble, double, 'd', p->d[size_t(idx)])
GETTER(getInt, int, 'i', p->i[size_t(idx)])
GETTER(getString, char*, 's', const_cast<char*>(p->s[size_t(idx)].c_str()))

#define GETTER_N(fn, T, one)                                              \
  OfxStatus fn(OfxPropertySetHandle h, const char* name, int n, T* out) { \
    for (int k = 0; k < n; ++k) {                                         \
      OfxStatus st = one(h, name, k, out + k);                            \
      if (st != kOfxStatOK) return st;                                    \
    }                                                                     \
    return kOfxStatOK;                                                    \
  }
GETTER_N(getPointerN, void*, getPointer)
GETTER_N(getDoubleN, double, getDouble)
GETTER_N(getIntN, int, getInt)
GETTER_N(getStringN, char*, getString)

OfxStatus reset(OfxPropertySetHandle h, const char* name) {
  PropSet* ps = PropSet::of(h);
  auto it = ps->props.find(name);
  if (it == ps->props.end()) return kOfxStatErrUnknown;
  char kind = it->second.kind;
  it->second = Prop{};
  it->second.kind = kind;
  return kOfxStatOK;
}

OfxStatus dimension(OfxPropertySetHandle h, const char* name, int* n) {
  PropSet* ps = PropSet::of(h);
  auto it = ps->props.find(name);
  if (it == ps->props.end()) return kOfxStatErrUnknown;
  *n = int(it->second.size());
  return kOfxStatOK;
}

const OfxPropertySuiteV1 kPropertySuite = {
    setPointer,  setString,  setDouble,  setInt,    setPointerN, setStringN,
    setDoubleN,  setIntN,    getPointer, getString, getDouble,   getInt,
    getPointerN, getStringN, getDoubleN, getIntN,   reset,       dimension,
};

// ------------------------------------------------------------------ parameters

Param* param(OfxParamHandle h) {
  return reinterpret_cast<Param*>(h);
}
ParamSet* paramSet(OfxParamSetHandle h) {
  return reinterpret_cast<ParamSet*>(h);
}
bool intValued(const std::string& t) {
  return t == kOfxParamTypeInteger || t == kOfxParamTypeBoolean || t == kOfxParamTypeChoice;
}

OfxStatus paramDefine(OfxParamSetHandle set, const char* type, const char* name,
                      OfxPropertySetHandle* props) {
  ParamSet* ps = paramSet(set);
  if (ps->params.count(name)) return kOfxStatErrExists;
  auto p = std::make_unique<Param>();
  p->type = type;
  p->props.setString(kOfxParamPropType, type);
  p->props.setString(kOfxPropName, name);
  p->props.setString(kOfxParamPropHint, "");
  p->props.props[kOfxParamPropChoiceOption].kind = 's';
  p->props.props[kOfxParamPropPageChild].kind = 's';
  *props = p->props.handle();
  ps->order.push_back(name);
  ps->params.emplace(name, std::move(p));
  return kOfxStatOK;
}

OfxStatus paramGetHandle(OfxParamSetHandle set, const char* name, OfxParamHandle* h,
                         OfxPropertySetHandle* props) {
  ParamSet* ps = paramSet(set);
  auto it = ps->params.find(name);
  if (it == ps->params.end()) return kOfxStatErrUnknown;
  *h = it->second->handle();
  if (props) *props = it->second->props.handle();
  return kOfxStatOK;
}

OfxStatus paramSetGetPropertySet(OfxParamSetHandle, OfxPropertySetHandle*) {
  return kOfxStatErrUnsupported;
}

OfxStatus paramGetPropertySet(OfxParamHandle h, OfxPropertySetHandle* props) {
  *props = param(h)->props.handle();
  return kOfxStatOK;
}

OfxStatus readValue(Param* p, const double* t, va_list ap) {
  if (p->type == kOfxParamTypeDouble) {
    auto k = t ? p->dKeys.find(*t) : p->dKeys.end();
    *va_arg(ap, double*) = k != p->dKeys.end() ? k->second : p->d;
  } else if (intValued(p->type)) {
    auto k = t ? p->iKeys.find(*t) : p->iKeys.end();
    *va_arg(ap, int*) = k != p->iKeys.end() ? k->second : p->i;
  } else if (p->type == kOfxParamTypeString) {
    *va_arg(ap, char**) = const_cast<char*>(p->s.c_str());
  } else {
    return kOfxStatErrUnsupported;
  }
  return kOfxStatOK;
}

OfxStatus writeValue(Param* p, const double* t, va_list ap) {
  std::string shown;
  if (p->type == kOfxParamTypeDouble) {
    double v = va_arg(ap, double);
    (t ? p->dKeys[*t] : p->d) = v;
    shown = std::to_string(v);
  } else if (intValued(p->type)) {
    int v = va_arg(ap, int);
    (t ? p->iKeys[*t] : p->i) = v;
    shown = std::to_string(v);
  } else if (p->type == kOfxParamTypeString) {
    p->s = va_arg(ap, const char*);
    shown = p->s;
  } else {
    return kOfxStatErrUnsupported;
  }
  std::lock_guard<std::mutex> lock(Host::current->mutex);
  Host::current->writes.emplace_back(p->props.str(kOfxPropName), shown);
  return kOfxStatOK;
}

OfxStatus paramGetValue(OfxParamHandle h, ...) {
  va_list ap;
  va_start(ap, h);
  OfxStatus st = readValue(param(h), nullptr, ap);
  va_end(ap);
  return st;
}

OfxStatus paramGetValueAtTime(OfxParamHandle h, OfxTime t, ...) {
  va_list ap;
  va_start(ap, t);
  OfxStatus st = readValue(param(h), &t, ap);
  va_end(ap);
  return st;
}

OfxStatus paramSetValue(OfxParamHandle h, ...) {
  va_list ap;
  va_start(ap, h);
  OfxStatus st = writeValue(param(h), nullptr, ap);
  va_end(ap);
  return st;
}

OfxStatus paramSetValueAtTime(OfxParamHandle h, OfxTime t, ...) {
  va_list ap;
  va_start(ap, t);
  OfxStatus st = writeValue(param(h), &t, ap);
  va_end(ap);
  return st;
}

OfxStatus paramGetDerivative(OfxParamHandle, OfxTime, ...) {
  return kOfxStatErrUnsupported;
}
OfxStatus paramGetIntegral(OfxParamHandle, OfxTime, OfxTime, ...) {
  return kOfxStatErrUnsupported;
}
OfxStatus paramGetNumKeys(OfxParamHandle h, unsigned int* n) {
  *n = unsigned(param(h)->dKeys.size() + param(h)->iKeys.size());
  return kOfxStatOK;
}
OfxStatus paramGetKeyTime(OfxParamHandle, unsigned int, OfxTime*) {
  return kOfxStatErrUnsupported;
}
OfxStatus paramGetKeyIndex(OfxParamHandle, OfxTime, int, int*) {
  return kOfxStatErrUnsupported;
}
OfxStatus paramDeleteKey(OfxParamHandle, OfxTime) {
  return kOfxStatErrUnsupported;
}
OfxStatus paramDeleteAllKeys(OfxParamHandle) {
  return kOfxStatErrUnsupported;
}
OfxStatus paramCopy(OfxParamHandle, OfxParamHandle, OfxTime, const OfxRangeD*) {
  return kOfxStatErrUnsupported;
}
OfxStatus paramEditBegin(OfxParamSetHandle, const char*) {
  return kOfxStatOK;
}
OfxStatus paramEditEnd(OfxParamSetHandle) {
  return kOfxStatOK;
}

const OfxParameterSuiteV1 kParameterSuite = {
    paramDefine,      paramGetHandle,      paramSetGetPropertySet, paramGetPropertySet,
    paramGetValue,    paramGetValueAtTime, paramGetDerivative,     paramGetIntegral,
    paramSetValue,    paramSetValueAtTime, paramGetNumKeys,        paramGetKeyTime,
    paramGetKeyIndex, paramDeleteKey,      paramDeleteAllKeys,     paramCopy,
    paramEditBegin,   paramEditEnd,
};

// --------------------------------------------------------------------- effects

Effect* effect(OfxImageEffectHandle h) {
  return reinterpret_cast<Effect*>(h);
}
Clip* clip(OfxImageClipHandle h) {
  return reinterpret_cast<Clip*>(h);
}

OfxStatus getPropertySet(OfxImageEffectHandle h, OfxPropertySetHandle* props) {
  *props = effect(h)->props.handle();
  return kOfxStatOK;
}
OfxStatus getParamSet(OfxImageEffectHandle h, OfxParamSetHandle* params) {
  *params = effect(h)->params.handle();
  return kOfxStatOK;
}
OfxStatus clipDefine(OfxImageEffectHandle h, const char* name, OfxPropertySetHandle* props) {
  auto& c = effect(h)->clips[name];
  if (!c) c = std::make_unique<Clip>(), c->props.setString(kOfxPropName, name);
  *props = c->props.handle();
  return kOfxStatOK;
}
OfxStatus clipGetHandle(OfxImageEffectHandle h, const char* name, OfxImageClipHandle* c,
                        OfxPropertySetHandle* props) {
  auto it = effect(h)->clips.find(name);
  if (it == effect(h)->clips.end()) return kOfxStatErrUnknown;
  *c = it->second->handle();
  if (props) *props = it->second->props.handle();
  return kOfxStatOK;
}
OfxStatus clipGetPropertySet(OfxImageClipHandle c, OfxPropertySetHandle* props) {
  *props = clip(c)->props.handle();
  return kOfxStatOK;
}
OfxStatus clipGetImage(OfxImageClipHandle c, OfxTime, const OfxRectD*, OfxPropertySetHandle* img) {
  if (!clip(c)->image) return kOfxStatFailed;
  *img = clip(c)->image->props.handle();
  return kOfxStatOK;
}
OfxStatus clipReleaseImage(OfxPropertySetHandle) {
  ++Host::current->imagesReleased;
  return kOfxStatOK;
}
OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle, OfxTime, OfxRectD*) {
  return kOfxStatErrUnsupported;
}
int abortRender(OfxImageEffectHandle) {
  return 0;
}
OfxStatus imageMemoryAlloc(OfxImageEffectHandle, size_t, OfxImageMemoryHandle*) {
  return kOfxStatErrMemory;
}
OfxStatus imageMemoryFree(OfxImageMemoryHandle) {
  return kOfxStatErrBadHandle;
}
OfxStatus imageMemoryLock(OfxImageMemoryHandle, void**) {
  return kOfxStatErrBadHandle;
}
OfxStatus imageMemoryUnlock(OfxImageMemoryHandle) {
  return kOfxStatErrBadHandle;
}

const OfxImageEffectSuiteV1 kEffectSuite = {
    getPropertySet,     getParamSet,      clipDefine,       clipGetHandle,
    clipGetPropertySet, clipGetImage,     clipReleaseImage, clipGetRegionOfDefinition,
    abortRender,        imageMemoryAlloc, imageMemoryFree,  imageMemoryLock,
    imageMemoryUnlock,
};

// ------------------------------------------------- memory, threads, messages

OfxStatus memoryAlloc(void*, size_t n, void** out) {
  *out = std::malloc(n);
  return *out ? kOfxStatOK : kOfxStatErrMemory;
}
OfxStatus memoryFree(void* p) {
  std::free(p);
  return kOfxStatOK;
}
const OfxMemorySuiteV1 kMemorySuite = {memoryAlloc, memoryFree};

thread_local unsigned int tIndex = 0;
thread_local bool tSpawned = false;

// Real threads: an exception escaping the plug-in's function here would end
// the process, as it would in a real host.
OfxStatus multiThread(OfxThreadFunctionV1* fn, unsigned int n, void* arg) {
  std::vector<std::thread> threads;
  for (unsigned int i = 0; i < n; ++i)
    threads.emplace_back([=] {
      tIndex = i;
      tSpawned = true;
      ++Host::current->threadsRun;
      fn(i, n, arg);
    });
  for (auto& t : threads) t.join();
  return kOfxStatOK;
}
OfxStatus numCPUs(unsigned int* n) {
  *n = Host::current->cpus;
  return kOfxStatOK;
}
OfxStatus threadIndex(unsigned int* i) {
  *i = tIndex;
  return kOfxStatOK;
}
int isSpawned(void) {
  return tSpawned;
}
OfxStatus mutexCreate(OfxMutexHandle*, int) {
  return kOfxStatErrUnsupported;
}
OfxStatus mutexOp(const OfxMutexHandle) {
  return kOfxStatErrUnsupported;
}
const OfxMultiThreadSuiteV1 kThreadSuite = {
    multiThread, numCPUs, threadIndex, isSpawned, mutexCreate, mutexOp, mutexOp, mutexOp, mutexOp};

OfxStatus message(void*, const char* type, const char* id, const char* format, ...) {
  char text[4096];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  Host& h = *Host::current;
  std::lock_guard<std::mutex> lock(h.mutex);
  h.messages.push_back({type ? type : "", id ? id : "", format ? format : "", text});
  if (h.replies.empty()) return kOfxStatOK;
  OfxStatus reply = h.replies.front();
  h.replies.pop_front();
  return reply;
}
const OfxMessageSuiteV1 kMessageSuite = {message};

const void* fetchSuite(OfxPropertySetHandle, const char* name, int version) {
  Host& h = *Host::current;
  if (version != 1 || h.missingSuites.count(name)) return nullptr;
  const std::string n = name;
  if (n == kOfxPropertySuite) return &kPropertySuite;
  if (n == kOfxParameterSuite) return &kParameterSuite;
  if (n == kOfxImageEffectSuite) return &kEffectSuite;
  if (n == kOfxMemorySuite) return &kMemorySuite;
  if (n == kOfxMultiThreadSuite) return &kThreadSuite;
  if (n == kOfxMessageSuite) return &kMessageSuite;
  return nullptr;
}

}  // namespace

// -------------------------------------------------------------------- PropSet

void PropSet::setString(const std::string& n, const std::string& v, int idx) {
  mini::setString(handle(), n.c_str(), idx, v.c_str());
}
void PropSet::setInt(const std::string& n, int v, int idx) {
  mini::setInt(handle(), n.c_str(), idx, v);
}
void PropSet::setDouble(const std::string& n, double v, int idx) {
  mini::setDouble(handle(), n.c_str(), idx, v);
}
void PropSet::setPointer(const std::string& n, void* v, int idx) {
  mini::setPointer(handle(), n.c_str(), idx, v);
}
std::string PropSet::str(const std::string& n, int idx) const {
  auto it = props.find(n);
  return it != props.end() && size_t(idx) < it->second.s.size() ? it->second.s[size_t(idx)]
                                                                : "<unset>";
}
std::vector<std::string> PropSet::strs(const std::string& n) const {
  auto it = props.find(n);
  return it != props.end() ? it->second.s : std::vector<std::string>{};
}
int PropSet::integer(const std::string& n, int idx) const {
  auto it = props.find(n);
  return it != props.end() && size_t(idx) < it->second.i.size() ? it->second.i[size_t(idx)] : -999;
}
double PropSet::dbl(const std::string& n, int idx) const {
  auto it = props.find(n);
  return it != props.end() && size_t(idx) < it->second.d.size() ? it->second.d[size_t(idx)]
                                                                : -999.0;
}

// ----------------------------------------------------------------------- Host

Host::Host() {
  current = this;
  _record.host = hostProps.handle();
  _record.fetchSuite = fetchSuite;
  hostProps.setString(kOfxPropName, "org.example.minihost");
  hostProps.setString(kOfxPropLabel, "Mini host");
  hostProps.setString(kOfxImageEffectPropCudaRenderSupported, "true");
  hostProps.setString(kOfxImageEffectPropCudaStreamSupported, "true");
}

Host::~Host() {
  if (current == this) current = nullptr;
}

Effect* Host::newDescriptor() {
  _effects.push_back(std::make_unique<Effect>());
  Effect* e = _effects.back().get();
  e->props.setString(kOfxPropType, kOfxTypeImageEffect);
  return e;
}

Effect* Host::newInstance(const Effect& d, const char* context) {
  _effects.push_back(std::make_unique<Effect>());
  Effect* e = _effects.back().get();
  e->props.setString(kOfxPropType, kOfxTypeImageEffectInstance);
  e->props.setString(kOfxImageEffectPropContext, context);
  for (const std::string& name : d.params.order) {
    const Param& from = *d.params.params.at(name);
    auto p = std::make_unique<Param>();
    p->type = from.type;
    p->props = from.props;
    if (from.props.has(kOfxParamPropDefault)) {
      const Prop& def = from.props.props.at(kOfxParamPropDefault);
      if (!def.d.empty()) p->d = def.d[0];
      if (!def.i.empty()) p->i = def.i[0];
      if (!def.s.empty()) p->s = def.s[0];
    }
    e->params.order.push_back(name);
    e->params.params.emplace(name, std::move(p));
  }
  for (const auto& c : d.clips) {
    auto clip = std::make_unique<Clip>();
    clip->props = c.second->props;
    e->clips.emplace(c.first, std::move(clip));
  }
  return e;
}

void Host::forget(Effect* e) {
  for (auto it = _effects.begin(); it != _effects.end(); ++it)
    if (it->get() == e) {
      _effects.erase(it);
      return;
    }
}

PropSet renderArgs(double time, OfxRectI w, bool cuda, bool openCL, bool metal) {
  PropSet a;
  a.setDouble(kOfxPropTime, time);
  a.setDouble(kOfxImageEffectPropRenderScale, 1.0, 0);
  a.setDouble(kOfxImageEffectPropRenderScale, 1.0, 1);
  int r[4] = {w.x1, w.y1, w.x2, w.y2};
  for (int k = 0; k < 4; ++k) a.setInt(kOfxImageEffectPropRenderWindow, r[k], k);
  a.setString(kOfxImageEffectPropFieldToRender, kOfxImageFieldNone);
  a.setInt(kOfxImageEffectPropCudaEnabled, cuda);
  a.setInt(kOfxImageEffectPropOpenCLEnabled, openCL);
  a.setInt(kOfxImageEffectPropMetalEnabled, metal);
  static int stream, queue;
  a.setPointer(kOfxImageEffectPropCudaStream, &stream);
  a.setPointer(kOfxImageEffectPropOpenCLCommandQueue, &queue);
  a.setPointer(kOfxImageEffectPropMetalCommandQueue, &queue);
  return a;
}

std::unique_ptr<Image> makeImage(int w, int h, double scale, const char* depth,
                                 const char* components) {
  auto img = std::make_unique<Image>();
  img->pixels.assign(size_t(w) * size_t(h) * 4, 0.0f);
  img->props.setPointer(kOfxImagePropData, img->pixels.data());
  int b[4] = {0, 0, w, h};
  for (int k = 0; k < 4; ++k) img->props.setInt(kOfxImagePropBounds, b[k], k);
  img->props.setInt(kOfxImagePropRowBytes, w * 16);
  img->props.setString(kOfxImageEffectPropPixelDepth, depth);
  img->props.setString(kOfxImageEffectPropComponents, components);
  img->props.setDouble(kOfxImageEffectPropRenderScale, scale, 0);
  img->props.setDouble(kOfxImageEffectPropRenderScale, scale, 1);
  return img;
}

}  // namespace mini
