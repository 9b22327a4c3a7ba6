/** Platform colours, compact numbers, relative times and the initials avatar of the social screens. */
import { initials } from '@zentrova-one/kit';

export interface PlatformMeta {
  label: string;
  color: string;
}

const PLATFORMS: Record<string, PlatformMeta> = {
  facebook: { label: 'Facebook', color: '#1877F2' },
  instagram: { label: 'Instagram', color: '#E1306C' },
  linkedin: { label: 'LinkedIn', color: '#0A66C2' },
  x: { label: 'X (Twitter)', color: '#0f0f0f' },
  twitter: { label: 'X (Twitter)', color: '#0f0f0f' },
  youtube: { label: 'YouTube', color: '#FF0000' },
  pinterest: { label: 'Pinterest', color: '#E60023' },
  threads: { label: 'Threads', color: '#0f0f0f' },
};

/** A provider's label and colour; an unknown provider shows its own id in grey. */
export function socialPlatformMeta(provider: string): PlatformMeta {
  return Object.hasOwn(PLATFORMS, provider) ? PLATFORMS[provider]! : { label: provider, color: '#64748b' };
}

/** 2,500,000 → "2.5M"; 1,250 → "1.3K"; 999 → "999". */
export function formatCompactNumber(n: number): string {
  const abs = Math.abs(n);
  if (abs >= 1_000_000) return `${(n / 1_000_000).toFixed(1)}M`;
  if (abs >= 1_000) return `${(n / 1_000).toFixed(1)}K`;
  return String(Math.round(n));
}

/** "1 min ago", "5 mins ago", "2 hours ago", "3 days ago". */
export function relativeTime(at: string | Date, now: number = Date.now()): string {
  const elapsed = now - new Date(at).getTime();
  const minutes = Math.max(1, Math.round(elapsed / 60_000));
  if (minutes < 60) return `${minutes} ${minutes === 1 ? 'min' : 'mins'} ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 24) return `${hours} ${hours === 1 ? 'hour' : 'hours'} ago`;
  const days = Math.round(hours / 24);
  return `${days} ${days === 1 ? 'day' : 'days'} ago`;
}

const AVATAR_HUES = [262, 210, 160, 20, 330, 190, 280, 120] as const;

/** h = (h × 31 + character code) mod 997 over the name: the index of its tone. */
export function nameHash(name: string): number {
  let h = 0;
  for (let i = 0; i < name.length; i++) h = (h * 31 + name.charCodeAt(i)) % 997;
  return h;
}

/** The initials and gradient hue of a name's avatar. */
export function initialsAvatar(name: string): { initials: string; hue: number } {
  return { initials: initials(name), hue: AVATAR_HUES[nameHash(name) % AVATAR_HUES.length]! };
}
