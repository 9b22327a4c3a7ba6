import { useEffect, useState } from 'react';
import { useAppStore, type Theme } from '../navigation';

const DARK_QUERY = '(prefers-color-scheme: dark)';

/** True when the theme shows dark: "dark", or "system" while the platform prefers dark. */
export function isDarkTheme(theme: Theme, prefersDark: boolean): boolean {
  return theme === 'dark' || (theme === 'system' && prefersDark);
}

export function prefersDark(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function' && window.matchMedia(DARK_QUERY).matches;
}

/**
 * Puts the dark class on the document when the theme is "dark", or "system"
 * and the platform prefers dark; follows changes of either.
 */
export function useDocumentTheme(): void {
  const theme = useAppStore((s) => s.theme);
  const [systemDark, setSystemDark] = useState(prefersDark);
  useEffect(() => {
    if (typeof window.matchMedia !== 'function') return;
    const query = window.matchMedia(DARK_QUERY);
    const follow = () => setSystemDark(query.matches);
    query.addEventListener?.('change', follow);
    return () => query.removeEventListener?.('change', follow);
  }, []);
  const dark = isDarkTheme(theme, systemDark);
  useEffect(() => {
    document.documentElement.classList.toggle('dark', dark);
  }, [dark]);
}
