import { isDesktopShell } from './shell';

/** What the page runs on, for layout and for texts that name the system. */

export type DevicePlatform = 'ios' | 'android' | 'desktop' | 'unknown';
export type DesktopSystem = 'macos' | 'windows' | 'linux' | 'unknown';
export type FormFactor = 'mobile' | 'tablet' | 'desktop';

export interface DeviceFacts {
  userAgent: string;
  /** navigator.platform, where the browser still has it. */
  platform: string;
  maxTouchPoints: number;
  inShell: boolean;
}

export function currentDevice(): DeviceFacts {
  const nav = typeof navigator !== 'undefined' ? navigator : undefined;
  return {
    userAgent: nav?.userAgent ?? '',
    platform: nav?.platform ?? '',
    maxTouchPoints: nav?.maxTouchPoints ?? 0,
    inShell: isDesktopShell(),
  };
}

/** An iPad, also one that reports itself as a Mac but has more than one touch point. */
function isIpad({ userAgent, maxTouchPoints }: DeviceFacts): boolean {
  const ua = userAgent.toLowerCase();
  return ua.includes('ipad') || (ua.includes('macintosh') && maxTouchPoints > 1);
}

export function devicePlatform(device: DeviceFacts = currentDevice()): DevicePlatform {
  const ua = device.userAgent.toLowerCase();
  if (device.inShell) return 'desktop';
  if (ua.includes('iphone') || ua.includes('ipod') || isIpad(device)) return 'ios';
  if (ua.includes('android')) return 'android';
  if (ua.includes('windows') || ua.includes('macintosh') || ua.includes('linux')) return 'desktop';
  return 'unknown';
}

export function desktopSystem(device: DeviceFacts = currentDevice()): DesktopSystem {
  const text = `${device.platform} ${device.userAgent}`.toLowerCase();
  if (text.includes('mac') || text.includes('darwin')) return 'macos';
  if (text.includes('win')) return 'windows';
  if (text.includes('linux')) return 'linux';
  return 'unknown';
}

export function formFactor(platform: DevicePlatform, width: number, height: number, device: DeviceFacts = currentDevice()): FormFactor {
  if (platform === 'ios' && isIpad(device) && Math.max(width, height) >= 768) return 'tablet';
  if (platform === 'desktop') return 'desktop';
  const shorter = Math.min(width, height);
  if (shorter <= 767) return 'mobile';
  if (shorter <= 1024) return 'tablet';
  return 'desktop';
}

/** Where the member allows camera and microphone, in words for their system. */
export function getPrivacySettingsHint(device: DeviceFacts = currentDevice()): string {
  switch (desktopSystem(device)) {
    case 'macos':
      return 'System Settings > Privacy & Security';
    case 'windows':
      return 'Settings > Privacy & security';
    default:
      return 'your OS privacy settings';
  }
}
