/** Whether this page can draw WebGL at all (test documents and some web views cannot). */
export function canDrawWebGL(): boolean {
  if (typeof document === 'undefined') return false;
  const g = globalThis as { WebGL2RenderingContext?: unknown; WebGLRenderingContext?: unknown };
  if (!g.WebGL2RenderingContext && !g.WebGLRenderingContext) return false;
  try {
    const canvas = document.createElement('canvas');
    const context = canvas.getContext('webgl2') ?? canvas.getContext('webgl');
    if (!context) return false;
    (context as WebGLRenderingContext).getExtension('WEBGL_lose_context')?.loseContext();
    return true;
  } catch {
    return false;
  }
}
