import { desktopSystem, devicePlatform, formFactor, getPrivacySettingsHint, type DeviceFacts } from './device';

const device = (userAgent: string, extra: Partial<DeviceFacts> = {}): DeviceFacts => ({
  userAgent,
  platform: '',
  maxTouchPoints: 0,
  inShell: false,
  ...extra,
});

const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)';
const IPAD_AS_MAC = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15';
const ANDROID = 'Mozilla/5.0 (Linux; Android 14; Pixel 8)';
const WINDOWS = 'Mozilla/5.0 (Windows NT 10.0; Win64; x64)';
const LINUX = 'Mozilla/5.0 (X11; Linux x86_64)';

it.each([
  [device(IPHONE), 'ios'],
  [device(IPAD_AS_MAC, { maxTouchPoints: 5 }), 'ios'],
  [device(IPAD_AS_MAC), 'desktop'],
  [device(ANDROID), 'android'],
  [device(WINDOWS), 'desktop'],
  [device(LINUX), 'desktop'],
  [device('curl/8'), 'unknown'],
  [device('curl/8', { inShell: true }), 'desktop'],
])('platform of %j is %s', (facts, want) => expect(devicePlatform(facts)).toBe(want));

it.each([
  [device(IPAD_AS_MAC), 'macos', 'System Settings > Privacy & Security'],
  [device(WINDOWS), 'windows', 'Settings > Privacy & security'],
  [device(LINUX), 'linux', 'your OS privacy settings'],
  [device('x', { platform: 'Win32' }), 'windows', 'Settings > Privacy & security'],
])('system of %j is %s', (facts, system, hint) => {
  expect(desktopSystem(facts)).toBe(system);
  expect(getPrivacySettingsHint(facts)).toBe(hint);
});

it.each([
  ['ios', device(IPAD_AS_MAC, { maxTouchPoints: 5 }), 1024, 768, 'tablet'],
  ['ios', device(IPHONE), 390, 844, 'mobile'],
  ['desktop', device(LINUX), 500, 400, 'desktop'],
  ['android', device(ANDROID), 800, 1280, 'tablet'],
  ['unknown', device(''), 1200, 1100, 'desktop'],
] as const)('on %s %j at %i × %i the form factor is %s', (platform, facts, w, h, want) =>
  expect(formFactor(platform, w, h, facts)).toBe(want),
);
