import { SETTINGS_TEXT } from '../lib/settings_texts';
import { SectionFrame } from './section_frame';

const T = SETTINGS_TEXT.shortcuts;

export function ShortcutsSection() {
  return (
    <SectionFrame title={T.title}>
      <dl className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-3 text-sm">
        {T.list.map(([keys, action]) => (
          <div key={keys} className="contents">
            <dt>
              <kbd className="rounded border border-border bg-surface px-2 py-0.5 font-mono text-xs text-text">{keys}</kbd>
            </dt>
            <dd className="text-text-secondary">{action}</dd>
          </div>
        ))}
      </dl>
    </SectionFrame>
  );
}
