import type { ComponentType } from 'react';
import { cn } from '@zentrova-one/ui';
import { useAppStore } from '../../navigation';
import { usePermissions } from '../../permissions';
import { hostedSection, type HostedSectionId } from '../hosted_sections';
import { shownSection, visibleTabs, type SettingsTabId } from '../lib/settings_tabs';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { AboutPage } from './about_page';
import { AccountSection } from './account_section';
import { AppearanceSection } from './appearance_section';
import { MeetingsSection } from './meetings_section';
import { NotificationsSection } from './notifications_section';
import { PrivacySection } from './privacy_section';
import { SectionFrame } from './section_frame';
import { DevicesSection, SessionsSection } from './session_sections';
import { ShortcutsSection } from './shortcuts_section';

function NotYetHere({ title }: { title: string }) {
  return (
    <SectionFrame title={title}>
      <p className="text-sm text-text-secondary">{SETTINGS_TEXT.hosted.notYet}</p>
    </SectionFrame>
  );
}

const hostedOr = (id: HostedSectionId, fallback: ComponentType): ComponentType => hostedSection(id) ?? fallback;

const SECTIONS: Record<SettingsTabId, () => ComponentType> = {
  account: () => hostedOr('account', AccountSection),
  company: () => hostedOr('company', () => <NotYetHere title={SETTINGS_TEXT.hosted.company} />),
  appearance: () => AppearanceSection,
  notifications: () => NotificationsSection,
  shortcuts: () => ShortcutsSection,
  privacy: () => PrivacySection,
  devices: () => DevicesSection,
  sessions: () => SessionsSection,
  meetings: () => MeetingsSection,
  integrations: () => hostedOr('integrations', () => <NotYetHere title={SETTINGS_TEXT.hosted.integrations} />),
  migration: () => hostedOr('migration', () => <NotYetHere title={SETTINGS_TEXT.hosted.migration} />),
  about: () => AboutPage,
};

/** The member's settings (view `settings`); the section comes from the app store. */
export function SettingsPage() {
  const { can } = usePermissions();
  const stored = useAppStore((s) => s.settingsSection);
  const setSection = useAppStore((s) => s.setSettingsSection);
  const tabs = visibleTabs((permission) => can(permission));
  const active = shownSection(stored, tabs);
  const Section = SECTIONS[active]();
  return (
    <div className="flex h-full min-h-0 w-full gap-6 p-6">
      <nav aria-label={SETTINGS_TEXT.title} className="w-56 shrink-0">
        <h1 className="mb-3 px-3 text-xl font-semibold text-text">{SETTINGS_TEXT.title}</h1>
        <ul className="flex flex-col gap-0.5">
          {tabs.map((tab) => (
            <li key={tab.id}>
              <button
                type="button"
                aria-current={tab.id === active ? 'page' : undefined}
                onClick={() => setSection(tab.id)}
                className={cn(
                  'w-full rounded-md px-3 py-1.5 text-left text-sm transition-colors',
                  tab.id === active ? 'bg-primary/10 font-medium text-primary' : 'text-text-secondary hover:bg-border/40 hover:text-text',
                )}
              >
                {tab.label}
              </button>
            </li>
          ))}
        </ul>
      </nav>
      <main className="min-w-0 max-w-4xl flex-1 overflow-y-auto">
        <Section />
      </main>
    </div>
  );
}
