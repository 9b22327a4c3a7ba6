import { useEffect } from 'react';
import { useAppStore } from '../navigation/app_store';
import type { Theme } from '../navigation/view_params';

const DARK_QUERY = '(prefers-color-scheme: dark)';

/** True when the theme shows dark: "dark", or "system" while the platform prefers dark. */
export function isDarkTheme(theme: Theme, prefersDark: boolean): boolean {
  return theme === 'dark' || (theme === 'system' && prefersDark);
}

/** Keeps the `.dark` class on <html> in step with the chosen theme and the platform's preference. */
export function ThemeSync() {
  const theme = useAppStore((s) => s.theme);
  useEffect(() => {
    const query = typeof window.matchMedia === 'function' ? window.matchMedia(DARK_QUERY) : null;
    const apply = () => document.documentElement.classList.toggle('dark', isDarkTheme(theme, query?.matches ?? false));
    apply();
    query?.addEventListener('change', apply);
    return () => query?.removeEventListener('change', apply);
  }, [theme]);
  return null;
}
