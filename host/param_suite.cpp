// The parameter suite: definition on descriptors, values on instances.
#include "host/objects.h"

#include <ofxParam.h>

#include <cstdarg>
#include <cstring>

namespace ofxhost {

namespace {

// A parameter of an instance that holds a value, or null.
Param* valued(OfxParamHandle h, Instance** instance) {
  Param* p = Param::fromHandle(h);
  if (!p || !p->hasValue()) return nullptr;
  Instance* inst = p->set().effect().instance();
  if (!inst) return nullptr;
  *instance = inst;
  return p;
}

OfxStatus writeOut(Param& p, std::optional<double> time, double currentTime, va_list& ap) {
  const ParamKindInfo& k = *p.kind();
  if (k.valueType == PropType::String) {
    const char** out = va_arg(ap, const char**);
    if (!out) return kOfxStatErrValue;
    *out = p.textAt(time, currentTime).c_str();
    return kOfxStatOK;
  }
  const Value v = p.valueAt(time, currentTime);
  for (int d = 0; d < k.dimension; ++d) {
    const double x = d < static_cast<int>(v.numbers.size()) ? v.numbers[d] : 0.0;
    if (k.valueType == PropType::Int) {
      int* out = va_arg(ap, int*);
      if (!out) return kOfxStatErrValue;
      *out = static_cast<int>(x);
    } else {
      double* out = va_arg(ap, double*);
      if (!out) return kOfxStatErrValue;
      *out = x;
    }
  }
  return kOfxStatOK;
}

Value readIn(Param& p, va_list& ap) {
  const ParamKindInfo& k = *p.kind();
  if (k.valueType == PropType::String) {
    const char* s = va_arg(ap, const char*);
    return Value::string(s ? s : "");
  }
  Value v;
  for (int d = 0; d < k.dimension; ++d)
    v.numbers.push_back(k.valueType == PropType::Int ? static_cast<double>(va_arg(ap, int))
                                                     : va_arg(ap, double));
  return v;
}

OfxStatus getAt(OfxParamHandle h, std::optional<double> time, va_list& ap) {
  Instance* inst = nullptr;
  Param* p = valued(h, &inst);
  if (!p) return kOfxStatErrBadHandle;
  inst->noteRead(p->name(), time);
  return writeOut(*p, time, inst->actionTime(), ap);
}

OfxStatus setAt(OfxParamHandle h, std::optional<double> time, va_list& ap) {
  Instance* inst = nullptr;
  Param* p = valued(h, &inst);
  if (!p) return kOfxStatErrBadHandle;
  Value v = readIn(*p, ap);
  if (inst->refusesPluginWrite(p->name())) return kOfxStatFailed;
  if (!p->conform(v, inst->clampWrites())) return kOfxStatErrValue;
  if (time)
    p->setKey(*time, v);
  else if (!p->keys().empty())
    p->setKey(inst->actionTime(), v);
  else
    p->setValue(v);
  inst->notePluginWrite(p->name());
  return kOfxStatOK;
}

OfxStatus paramDefine(OfxParamSetHandle set, const char* type, const char* name,
                      OfxPropertySetHandle* props) {
  ParamSet* s = ParamSet::fromHandle(set);
  if (!s || !s->effect().isDescriptor()) return kOfxStatErrBadHandle;
  if (!type || !name || !*name) return kOfxStatErrValue;
  if (!paramKind(type)) return kOfxStatErrUnknown;
  if (s->find(name)) return kOfxStatErrExists;
  Param* p = s->add(type, name);
  if (props) *props = p->props().handle();
  return kOfxStatOK;
}

OfxStatus paramGetHandle(OfxParamSetHandle set, const char* name, OfxParamHandle* param,
                         OfxPropertySetHandle* props) {
  ParamSet* s = ParamSet::fromHandle(set);
  if (!s) return kOfxStatErrBadHandle;
  Param* p = name ? s->find(name) : nullptr;
  if (!p) return kOfxStatErrUnknown;
  if (param) *param = p->handle();
  if (props) *props = p->props().handle();
  return kOfxStatOK;
}

OfxStatus paramSetGetPropertySet(OfxParamSetHandle set, OfxPropertySetHandle* props) {
  ParamSet* s = ParamSet::fromHandle(set);
  if (!s) return kOfxStatErrBadHandle;
  if (props) *props = s->props().handle();
  return kOfxStatOK;
}

OfxStatus paramGetPropertySet(OfxParamHandle param, OfxPropertySetHandle* props) {
  Param* p = Param::fromHandle(param);
  if (!p) return kOfxStatErrBadHandle;
  if (props) *props = p->props().handle();
  return kOfxStatOK;
}

OfxStatus paramGetValue(OfxParamHandle h, ...) {
  va_list ap;
  va_start(ap, h);
  const OfxStatus st = getAt(h, std::nullopt, ap);
  va_end(ap);
  return st;
}

OfxStatus paramGetValueAtTime(OfxParamHandle h, OfxTime time, ...) {
  va_list ap;
  va_start(ap, time);
  const OfxStatus st = getAt(h, time, ap);
  va_end(ap);
  return st;
}

OfxStatus paramGetDerivative(OfxParamHandle, OfxTime, ...) {
  return kOfxStatErrUnsupported;
}
OfxStatus paramGetIntegral(OfxParamHandle, OfxTime, OfxTime, ...) {
  return kOfxStatErrUnsupported;
}

OfxStatus paramSetValue(OfxParamHandle h, ...) {
  va_list ap;
  va_start(ap, h);
  const OfxStatus st = setAt(h, std::nullopt, ap);
  va_end(ap);
  return st;
}

OfxStatus paramSetValueAtTime(OfxParamHandle h, OfxTime time, ...) {
  va_list ap;
  va_start(ap, time);
  const OfxStatus st = setAt(h, time, ap);
  va_end(ap);
  return st;
}

OfxStatus paramGetNumKeys(OfxParamHandle h, unsigned int* n) {
  Instance* inst = nullptr;
  Param* p = valued(h, &inst);
  if (!p) return kOfxStatErrBadHandle;
  if (n) *n = static_cast<unsigned int>(p->keys().size());
  return kOfxStatOK;
}

OfxStatus paramGetKeyTime(OfxParamHandle h, unsigned int nth, OfxTime* time) {
  Instance* inst = nullptr;
  Param* p = valued(h, &inst);
  if (!p) return kOfxStatErrBadHandle;
  if (nth >= p->keys().size()) return kOfxStatErrBadIndex;
  auto it = p->keys().begin();
  std::advance(it, nth);
  if (time) *time = it->first;
  return kOfxStatOK;
}

OfxStatus paramGetKeyIndex(OfxParamHandle h, OfxTime time, int direction, int* index) {
  Instance* inst = nullptr;
  Param* p = valued(h, &inst);
  if (!p) return kOfxStatErrBadHandle;
  int k = 0, found = -1;
  for (const auto& key : p->keys()) {
    if ((direction == 0 && key.first == time) || (direction < 0 && key.first < time)) found = k;
    if (direction > 0 && key.first > time) {
      found = k;
      break;
    }
    ++k;
  }
  if (found < 0) return kOfxStatFailed;
  if (index) *index = found;
  return kOfxStatOK;
}

OfxStatus paramDeleteKey(OfxParamHandle h, OfxTime time) {
  Instance* inst = nullptr;
  Param* p = valued(h, &inst);
  if (!p) return kOfxStatErrBadHandle;
  if (p->keys().erase(time) == 0) return kOfxStatErrBadIndex;
  return kOfxStatOK;
}

OfxStatus paramDeleteAllKeys(OfxParamHandle h) {
  Instance* inst = nullptr;
  Param* p = valued(h, &inst);
  if (!p) return kOfxStatErrBadHandle;
  if (!p->keys().empty()) {
    // The value at the current time stays as the parameter's one value.
    const Value v = p->valueAt(std::nullopt, inst->actionTime());
    p->keys().clear();
    p->setValue(v);
  }
  return kOfxStatOK;
}

OfxStatus paramCopy(OfxParamHandle, OfxParamHandle, OfxTime, const OfxRangeD*) {
  return kOfxStatErrUnsupported;
}

OfxStatus paramEditBegin(OfxParamSetHandle set, const char*) {
  return ParamSet::fromHandle(set) ? kOfxStatOK : kOfxStatErrBadHandle;
}

OfxStatus paramEditEnd(OfxParamSetHandle set) {
  return ParamSet::fromHandle(set) ? kOfxStatOK : kOfxStatErrBadHandle;
}

const OfxParameterSuiteV1 kSuite = {
    paramDefine,      paramGetHandle,      paramSetGetPropertySet, paramGetPropertySet,
    paramGetValue,    paramGetValueAtTime, paramGetDerivative,     paramGetIntegral,
    paramSetValue,    paramSetValueAtTime, paramGetNumKeys,        paramGetKeyTime,
    paramGetKeyIndex, paramDeleteKey,      paramDeleteAllKeys,     paramCopy,
    paramEditBegin,   paramEditEnd,
};

}  // namespace

const void* parameterSuite() {
  return &kSuite;
}

}  // namespace ofxhost
