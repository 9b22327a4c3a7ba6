import { Monitor, Moon, Sun } from 'lucide-react';
import { cn, toastError } from '@zentrova-one/ui';
import { useAppStore } from '../../navigation';
import type { Theme } from '../../navigation';
import { useUpdateUserPreferences, useUserPreferences } from '../../query';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { SectionFrame, Toggle } from './section_frame';

const T = SETTINGS_TEXT.appearance;
const THEMES: ReadonlyArray<readonly [Theme, typeof Sun]> = [
  ['light', Sun],
  ['dark', Moon],
  ['system', Monitor],
];

export function AppearanceSection() {
  const theme = useAppStore((s) => s.theme);
  const setTheme = useAppStore((s) => s.setTheme);
  const preferences = useUserPreferences();
  const update = useUpdateUserPreferences();
  const showCode = preferences.data?.showCodeWorkspace ?? false;
  return (
    <SectionFrame title={T.title}>
      <div className="flex flex-col gap-2">
        <span className="text-sm font-medium text-text">{T.theme}</span>
        <div className="flex gap-2" role="group" aria-label={T.theme}>
          {THEMES.map(([value, Icon]) => (
            <button
              key={value}
              type="button"
              aria-pressed={theme === value}
              onClick={() => setTheme(value)}
              className={cn(
                'flex w-28 flex-col items-center gap-1 rounded-md border px-3 py-3 text-sm transition-colors',
                theme === value ? 'border-primary bg-primary/10 text-text' : 'border-border text-text-secondary hover:bg-border/40',
              )}
            >
              <Icon aria-hidden className="size-5" />
              {T.themes[value]}
            </button>
          ))}
        </div>
      </div>
      <div className="flex flex-col gap-2 border-t border-border pt-4">
        <span className="text-sm font-medium text-text">{T.navigation}</span>
        <Toggle
          label={T.showCode}
          note={T.showCodeNote}
          checked={showCode}
          disabled={preferences.isLoading || update.isPending}
          onChange={(next) => update.mutate({ showCodeWorkspace: next }, { onError: (e) => toastError(e, SETTINGS_TEXT.savePreferencesFailed) })}
        />
      </div>
    </SectionFrame>
  );
}
