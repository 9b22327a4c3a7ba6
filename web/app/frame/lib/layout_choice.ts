export type FrameLayout = 'desktop' | 'tablet' | 'phone';
export type Platform = 'ios' | 'android' | 'desktop' | 'unknown';
export type FormFactor = 'phone' | 'tablet' | 'desktop';

export const PHONE_MAX_PX = 768;

/** The platform from the user agent; the desktop shell counts as desktop. */
export function platformOf(userAgent: string, inShell: boolean): Platform {
  if (inShell) return 'desktop';
  if (/iPhone|iPad|iPod/i.test(userAgent)) return 'ios';
  if (/Android/i.test(userAgent)) return 'android';
  return 'unknown';
}

/** Tablets by user agent; otherwise windows narrower than 768 px are phones. */
export function formFactorOf(userAgent: string, width: number): FormFactor {
  if (/iPad|Tablet/i.test(userAgent) || (/Android/i.test(userAgent) && !/Mobile/i.test(userAgent))) return 'tablet';
  return width > 0 && width < PHONE_MAX_PX ? 'phone' : 'desktop';
}

/**
 * iOS tablets get the desktop layout, Android tablets the tablet layout,
 * other mobile devices the phone layout. The desktop shell always gets the
 * desktop layout; a plain browser window narrower than a tablet gets the
 * phone layout so the web client stays usable on small screens.
 */
export function chooseLayout(platform: Platform, formFactor: FormFactor): FrameLayout {
  if (platform === 'ios') return formFactor === 'tablet' ? 'desktop' : 'phone';
  if (platform === 'android') return formFactor === 'tablet' ? 'tablet' : 'phone';
  if (platform === 'desktop') return 'desktop';
  return formFactor === 'phone' ? 'phone' : 'desktop';
}
