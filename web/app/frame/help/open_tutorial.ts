/** Window event asking the help centre to open a tutorial: `detail` {slug}. */
export const OPEN_TUTORIAL_EVENT = 'zentrova-one:open-tutorial';

let pending: string | null = null;

/** Asks for a tutorial; kept until the help centre, which may still be loading, takes it. */
export function requestTutorial(slug: string): void {
  pending = slug;
  window.dispatchEvent(new CustomEvent(OPEN_TUTORIAL_EVENT, { detail: { slug } }));
}

export function takePendingTutorial(): string | null {
  const slug = pending;
  pending = null;
  return slug;
}
