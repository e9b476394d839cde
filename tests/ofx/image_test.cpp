// Images and clips as the plug-in's render reads them.

#include "layer_fixture.h"

#include "ofxsImageEffect.h"

class Images : public Layer {
 protected:
  void SetUp() override {
    Layer::SetUp();
    load();
  }
};

TEST_F(Images, GettersReadTheHostsImageAndDestructionReleasesIt) {
  // A 33x17 window at (3, 5), at a render scale that differs in x and y.
  auto img = mini::makeImage(33, 17);
  int bounds[4] = {3, 5, 36, 22};
  for (int k = 0; k < 4; ++k) img->props.setInt(kOfxImagePropBounds, bounds[k], k);
  img->props.setDouble(kOfxImageEffectPropRenderScale, 0.5, 0);
  img->props.setDouble(kOfxImageEffectPropRenderScale, 0.25, 1);
  char* data = reinterpret_cast<char*>(img->pixels.data());
  {
    OFX::Image image(img->props.handle());
    EXPECT_EQ(image.getPixelData(), data);
    EXPECT_EQ(image.getBounds().x1, 3);
    EXPECT_EQ(image.getBounds().y1, 5);
    EXPECT_EQ(image.getBounds().x2, 36);
    EXPECT_EQ(image.getBounds().y2, 22);
    EXPECT_EQ(image.getRowBytes(), 33 * 16);
    EXPECT_EQ(image.getPixelDepth(), OFX::eBitDepthFloat);
    EXPECT_EQ(image.getPixelComponents(), OFX::ePixelComponentRGBA);
    EXPECT_EQ(image.getRenderScale().x, 0.5);
    EXPECT_EQ(image.getRenderScale().y, 0.25);
    EXPECT_EQ(image.getPixelAddress(3, 5), data);
    EXPECT_EQ(image.getPixelAddress(5, 6), data + 33 * 16 + 2 * 16);
    for (auto [x, y] : {std::pair{2, 5}, {36, 5}, {3, 4}, {3, 22}})
      EXPECT_EQ(image.getPixelAddress(x, y), nullptr) << x << "," << y;
    EXPECT_EQ(host.imagesReleased, 0);
  }
  EXPECT_EQ(host.imagesReleased, 1);
}

TEST_F(Images, DepthsAndComponentsByName) {
  struct Case {
    const char *depth, *components;
    OFX::BitDepthEnum d;
    OFX::PixelComponentEnum c;
    int count;
  } cases[] = {
      {kOfxBitDepthByte, kOfxImageComponentRGB, OFX::eBitDepthUByte, OFX::ePixelComponentRGB, 3},
      {kOfxBitDepthShort, kOfxImageComponentAlpha, OFX::eBitDepthUShort, OFX::ePixelComponentAlpha,
       1},
      {kOfxBitDepthHalf, kOfxImageComponentRGBA, OFX::eBitDepthHalf, OFX::ePixelComponentRGBA, 4},
      // Names a later host may use are told apart from every known one.
      {"OfxBitDepthSomethingNew", "OfxImageComponentSomethingNew", OFX::eBitDepthCustom,
       OFX::ePixelComponentCustom, 0},
  };
  mini::Effect* e = instance();
  OFX::Clip clip(nullptr, "Output", e->clips.at("Output")->handle(),
                 e->clips.at("Output")->props.handle());
  for (const Case& c : cases) {
    auto img = mini::makeImage(2, 2, 1.0, c.depth, c.components);
    OFX::Image image(img->props.handle());
    EXPECT_EQ(image.getPixelDepth(), c.d) << c.depth;
    EXPECT_EQ(image.getPixelComponents(), c.c) << c.components;
    EXPECT_EQ(image.getPixelComponentCount(), c.count) << c.components;
    if (c.count == 0) {
      EXPECT_EQ(image.getPixelAddress(0, 0), nullptr);
    }

    e->clips.at("Output")->props.setString(kOfxImageEffectPropPixelDepth, c.depth);
    e->clips.at("Output")->props.setString(kOfxImageEffectPropComponents, c.components);
    EXPECT_EQ(clip.getPixelDepth(), c.d) << c.depth;
    EXPECT_EQ(clip.getPixelComponents(), c.c) << c.components;
  }
}
