import { deviceLabel } from '../../api';

/** How the shell's own HTTP clients begin their user agents (the HTTP plug-in's, the downloader's). */
export const SHELL_HTTP_AGENT_PREFIXES = ['zentrova one', 'zentrova-one'] as const;

const BROWSERS: ReadonlyArray<readonly [(ua: string) => boolean, string]> = [
  [(ua) => ua.includes('edg/'), 'Edge'],
  [(ua) => ua.includes('opr/') || ua.includes('opera'), 'Opera'],
  [(ua) => ua.includes('firefox'), 'Firefox'],
  [(ua) => ua.includes('chrome'), 'Chrome'],
  [(ua) => ua.includes('safari'), 'Safari'],
];

interface SessionLike {
  deviceName?: string | null;
  userAgent?: string | null;
}

/** The label a session is listed under in the devices and sessions sections. */
export function sessionDeviceLabel(session: SessionLike): string {
  const name = session.deviceName?.trim();
  if (name) return name;
  const agent = (session.userAgent ?? '').trim();
  const ua = agent.toLowerCase();
  if (SHELL_HTTP_AGENT_PREFIXES.some((prefix) => ua.startsWith(prefix))) return 'Desktop app';
  const browser = BROWSERS.find(([matches]) => matches(ua))?.[1];
  if (browser) {
    const system = /\(([^)]+)\)$/.exec(deviceLabel(agent))?.[1];
    return system ? `${browser} (${system})` : browser;
  }
  const words = agent.split(/\s+/).filter(Boolean).slice(0, 3).join(' ');
  return words || 'Unknown device';
}
