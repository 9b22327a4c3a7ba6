import { devicePlatform, formFactor } from '../../bridge';
import { layoutOf } from './layout_choice';

const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)';
const IPAD = 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)';
const ANDROID_PHONE = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36';
const ANDROID_TABLET = 'Mozilla/5.0 (Linux; Android 14; SM-X710) Safari/537.36';
const DESKTOP = 'Mozilla/5.0 (X11; Linux x86_64) Chrome/130';

/** The viewport `useViewport` reads for that device and window. */
function viewport(userAgent: string, inShell: boolean, width: number, height: number) {
  const device = { userAgent, platform: '', maxTouchPoints: userAgent === DESKTOP ? 0 : 5, inShell };
  const platform = devicePlatform(device);
  return { platform, formFactor: formFactor(platform, width, height, device), isShell: inShell, width };
}

describe('layout choice', () => {
  it.each([
    [IPHONE, false, 390, 844, 'phone'],
    [IPAD, false, 1024, 1366, 'desktop'],
    [ANDROID_PHONE, false, 412, 915, 'phone'],
    [ANDROID_TABLET, false, 1280, 800, 'tablet'],
    [DESKTOP, false, 1440, 900, 'desktop'],
    [DESKTOP, false, 390, 844, 'phone'],
    [DESKTOP, true, 390, 844, 'desktop'],
  ])('%s in shell=%s at %i×%i px → %s', (ua, shell, width, height, layout) => {
    expect(layoutOf(viewport(ua, shell, width, height))).toBe(layout);
  });
});
