/** Links out of a workspace (repository, pull requests at the provider): web addresses only, opened by the system. */
import { openExternalUrl } from '../../app/bridge';

export function webAddress(url: string | undefined | null): string | null {
  if (!url) return null;
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? parsed.href : null;
  } catch {
    return null;
  }
}

/** Opens an http or https address through the system opener; anything else is refused. */
export function openWorkspaceLink(url: string | undefined | null): boolean {
  const safe = webAddress(url);
  if (!safe) return false;
  void openExternalUrl(safe);
  return true;
}
