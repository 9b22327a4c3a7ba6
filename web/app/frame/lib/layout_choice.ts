import type { Viewport } from '../../bridge';

export type FrameLayout = 'desktop' | 'tablet' | 'phone';

export const PHONE_MAX_PX = 768;

/**
 * The layout for the device (`useViewport`): iOS tablets get the desktop
 * layout, Android tablets the tablet layout, other iOS and Android devices
 * the phone layout. The desktop shell always gets the desktop layout; a plain
 * browser window narrower than a tablet gets the phone layout so the web
 * client stays usable on small screens.
 */
export function layoutOf(viewport: Pick<Viewport, 'platform' | 'formFactor' | 'isShell' | 'width'>): FrameLayout {
  const { platform, formFactor } = viewport;
  if (platform === 'ios') return formFactor === 'tablet' ? 'desktop' : 'phone';
  if (platform === 'android') return formFactor === 'tablet' ? 'tablet' : 'phone';
  if (viewport.isShell) return 'desktop';
  return viewport.width > 0 && viewport.width < PHONE_MAX_PX ? 'phone' : 'desktop';
}
