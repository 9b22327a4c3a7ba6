import { useEffect } from 'react';
import { releaseSplashImages } from '../lib/splash_images';

export const SPLASH_TEXT = {
  product: 'Zentrova One',
  tagline: 'Teams work better together',
  motto: 'PEOPLE · IDEAS · PROGRESS TOGETHER',
  loading: 'Loading...',
  footer: 'A BRIGHTER WAY TO COLLABORATE',
};

function GradientSpinner() {
  return (
    <svg viewBox="0 0 48 48" className="size-12 animate-spin" aria-hidden>
      <defs>
        <linearGradient id="zo-splash-spinner" x1="0" y1="0" x2="1" y2="1">
          <stop offset="0%" stopColor="#0ab2fe" />
          <stop offset="100%" stopColor="#a063fc" />
        </linearGradient>
      </defs>
      <circle cx="24" cy="24" r="20" fill="none" stroke="rgba(255,255,255,0.12)" strokeWidth="4" />
      <circle
        cx="24"
        cy="24"
        r="20"
        fill="none"
        stroke="url(#zo-splash-spinner)"
        strokeWidth="4"
        strokeLinecap="round"
        strokeDasharray="90 126"
      />
    </svg>
  );
}

/** The full-window splash shown while the app starts. */
export function SplashScreen() {
  // What comes after the splash never shows its picture again.
  useEffect(() => releaseSplashImages, []);
  return (
    <main
      data-testid="splash"
      className="relative flex h-screen w-full flex-col items-center justify-center overflow-hidden bg-[#02040a] bg-cover bg-bottom text-white"
      style={{ backgroundImage: 'url("/Splash-background.png")' }}
    >
      <h1 className="sr-only">{SPLASH_TEXT.product}</h1>
      <p className="absolute top-6 right-8 text-sm font-medium tracking-wide text-white/80">{SPLASH_TEXT.tagline}</p>
      <div data-testid="splash-logo" className="flex flex-col items-center gap-4">
        <img src="/Zentrova%20One.svg" alt={SPLASH_TEXT.product} className="h-20 w-auto" />
        <img src="/Zentrova%20One-Splash-logo.svg" alt={SPLASH_TEXT.product} className="h-16 w-auto max-w-[80vw]" />
      </div>
      <p className="mt-4 text-xs font-semibold tracking-[0.35em] text-white/70">{SPLASH_TEXT.motto}</p>
      <div className="mt-12 flex flex-col items-center gap-3">
        <GradientSpinner />
        <p className="text-sm text-white/70">{SPLASH_TEXT.loading}</p>
      </div>
      <p className="absolute bottom-8 text-xs font-semibold tracking-[0.3em] text-white/60">{SPLASH_TEXT.footer}</p>
    </main>
  );
}
