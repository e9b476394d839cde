// Describe-in-context: the clips, the page "Controls" and every row of the
// parameter table, in table order. Each parameter is completed (and, when it
// is a page child, added to the page) before the next is defined.
#include "plugin/catalogue/catalogue.h"

#include "ofxsImageEffect.h"

namespace pv {
namespace {

int asInt(double v) {
  return static_cast<int>(v);
}

// What a double or integer row changes after its standard definition, in
// this order: hidden, default, range, display range, animation, page.
template <class T, class Desc>
void applyOverrides(Desc& p, const ParamRow& r, OFX::PageParamDescriptor& page) {
  if (r.startsHidden) setParamHidden(p, true);
  if (r.setsDefault) p.setDefault(static_cast<T>(r.defaultValue));
  if (r.setsRange) {
    p.setRange(static_cast<T>(r.min), static_cast<T>(r.max));
    p.setDisplayRange(static_cast<T>(r.displayMin), static_cast<T>(r.displayMax));
  }
  if (r.animates) p.setAnimates(true);
  if (r.pagePlace) page.addChild(p);
}

void defineNumeric(OFX::ImageEffectDescriptor& desc, const ParamRow& r,
                   OFX::PageParamDescriptor& page) {
  if (r.kind == ParamKind::Double)
    applyOverrides<double>(*defineStandardDoubleParam(desc, r.name, r.label, r.hint), r, page);
  else
    applyOverrides<int>(*defineStandardIntParam(desc, r.name, r.label, r.hint), r, page);
}

// Label and hint of the kinds that are not made by the standard definers:
// the label alone (no short or long label), then the hint, each only when
// the row has one.
void labelAndHint(OFX::ParamDescriptor& p, const ParamRow& r) {
  if (r.label) p.setLabel(r.label);
  if (r.hint) p.setHint(r.hint);
}

void finish(OFX::ParamDescriptor& p, const ParamRow& r, OFX::PageParamDescriptor& page) {
  if (r.startsHidden) setParamHidden(p, true);
  if (r.pagePlace) page.addChild(p);
}

void defineOther(OFX::ImageEffectDescriptor& desc, const ParamRow& r,
                 OFX::PageParamDescriptor& page) {
  switch (r.kind) {
    case ParamKind::Boolean: {
      OFX::BooleanParamDescriptor* p = desc.defineBooleanParam(r.name);
      labelAndHint(*p, r);
      p->setDefault(r.defaultValue != 0.0);
      if (r.animates) p->setAnimates(true);
      finish(*p, r, page);
      break;
    }
    case ParamKind::Choice: {
      OFX::ChoiceParamDescriptor* p = desc.defineChoiceParam(r.name);
      // The hint goes first: each appended option extends it.
      labelAndHint(*p, r);
      for (std::size_t i = 0; i < r.optionCount; ++i)
        p->appendOption(r.options[i].text, r.options[i].hint);
      p->setDefault(asInt(r.defaultValue));
      finish(*p, r, page);
      break;
    }
    case ParamKind::PushButton: {
      OFX::PushButtonParamDescriptor* p = desc.definePushButtonParam(r.name);
      labelAndHint(*p, r);
      finish(*p, r, page);
      break;
    }
    case ParamKind::String: {
      OFX::StringParamDescriptor* p = desc.defineStringParam(r.name);
      labelAndHint(*p, r);
      if (r.stringDefault) p->setDefault(r.stringDefault);
      if (r.stringKind == StringKind::FilePath) p->setStringType(OFX::eStringTypeFilePath);
      if (r.stringKind == StringKind::DirectoryPath)
        p->setStringType(OFX::eStringTypeDirectoryPath);
      if (r.filePathCheck == FilePathCheck::NotRequired) p->setFilePathExists(false);
      finish(*p, r, page);
      break;
    }
    case ParamKind::Double:
    case ParamKind::Integer:
      break;
  }
}

}  // namespace

void defineCatalogue(OFX::ImageEffectDescriptor& desc) {
  OFX::ClipDescriptor* source = desc.defineClip("Source");
  source->addSupportedComponent(OFX::ePixelComponentRGBA);
  source->setTemporalClipAccess(false);
  source->setSupportsTiles(false);
  source->setIsMask(false);

  OFX::ClipDescriptor* output = desc.defineClip("Output");
  output->addSupportedComponent(OFX::ePixelComponentRGBA);
  output->setSupportsTiles(false);

  OFX::PageParamDescriptor* page = desc.definePageParam(kControlsPage);

  for (const ParamRow& r : catalogueRows()) {
    if (r.kind == ParamKind::Double || r.kind == ParamKind::Integer)
      defineNumeric(desc, r, *page);
    else
      defineOther(desc, r, *page);
  }
}

}  // namespace pv
