import { chooseLayout, formFactorOf, platformOf } from './layout_choice';

const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)';
const IPAD = 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)';
const ANDROID_PHONE = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36';
const ANDROID_TABLET = 'Mozilla/5.0 (Linux; Android 14; SM-X710) Safari/537.36';
const DESKTOP = 'Mozilla/5.0 (X11; Linux x86_64) Chrome/130';

describe('layout choice', () => {
  it.each([
    [IPHONE, false, 390, 'phone'],
    [IPAD, false, 1024, 'desktop'],
    [ANDROID_PHONE, false, 412, 'phone'],
    [ANDROID_TABLET, false, 1280, 'tablet'],
    [DESKTOP, false, 1440, 'desktop'],
    [DESKTOP, false, 390, 'phone'],
    [DESKTOP, true, 390, 'desktop'],
  ])('%s in shell=%s at %i px → %s', (ua, shell, width, layout) => {
    expect(chooseLayout(platformOf(ua, shell), formFactorOf(ua, width))).toBe(layout);
  });
});
