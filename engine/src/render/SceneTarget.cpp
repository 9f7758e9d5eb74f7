/*
 * Keeps an offscreen colour texture and depth buffer for the scene and draws the colour over
 * another framebuffer with the upscale program. Ensure has to succeed first; the scene is then
 * drawn between Bind and DrawTo. Release returns everything but the failure flag to its empty
 * state, so a later Ensure can build it again.
 */
#include "render/SceneTarget.h"

#include "render/GlApi.h"

#include "eng/core/Log.h"
#include "render/RendererShaders.h"

namespace eng::render_detail {

bool SceneTarget::Ensure(int width, int height, ShaderDialect dialect) {
  if (failed_) return false;
  // An unchanged size returns here without binding anything, while a remake leaves the target
  // bound, so callers can't rely on Ensure in place of Bind.
  if (fbo_ && width == width_ && height == height_) return true;
  if (!program_) {
    // Compiled on first use: a machine that never scales the scene never pays for it.
    program_ = BuildProgram(kUpscaleShader, dialect);
    if (!program_) {
      failed_ = true;
      return false;
    }
    texture_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
  }
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  // The colour is a texture, drawn over the screen with a filtered lookup: a driver's own
  // stretching blit can be far slower in a software rasteriser.
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("[render] the scene's offscreen target cannot be made; drawing it at full size");
    // Release leaves failed_ alone; setting it makes later calls return at once, without another
    // try or log line.
    Release();
    failed_ = true;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void SceneTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void SceneTarget::DrawTo(uint32_t framebuffer, int width, int height) const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  // This state stays set on return; until depth writes are back on, even glClear leaves depth
  // untouched.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  // Vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), which covers the screen without a
  // vertex buffer.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  fbo_ = color_ = depth_ = program_ = vao_ = 0;
  texture_ = -1;
  width_ = height_ = 0;
}

}  // namespace eng::render_detail
