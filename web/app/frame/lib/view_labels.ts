import { NavGroups } from './nav_groups';

/** The titles the phone header shows on focused screens; any other view reads "Zentrova One". */
export const PHONE_TITLES: Readonly<Record<string, string>> = {
  home: 'Home',
  inbox: 'Inbox',
  channel: 'Channel',
  dm: 'Messages',
  project: 'Project',
  meeting: 'Meeting',
  voice: 'Voice call',
  'ai-interview': 'AI Interview',
  files: 'Drive',
  ai: 'AI',
  members: 'Members',
  saved: 'Saved',
  drafts: 'Drafts',
  hrms: 'HRMS',
  interview: 'Interview',
  jobs: 'Jobs',
  'talent-pool': 'Talent Pool',
  interviews: 'Interviews',
  admin: 'Admin',
  settings: 'Settings',
  help: 'Help',
};

export const PRODUCT_NAME = 'Zentrova One';

export function phoneTitle(view: string): string {
  return PHONE_TITLES[view] ?? PRODUCT_NAME;
}

const navLabels: Record<string, string> = {};
for (const group of Object.values(NavGroups)) {
  for (const item of group) navLabels[item.view] ??= item.label;
}

/** A readable name for any view: its phone title, else its navigation label, else the id in words. */
export function viewLabel(view: string): string {
  const label = PHONE_TITLES[view] ?? navLabels[view];
  if (label) return label;
  const words = view.replace(/-/g, ' ');
  return words.charAt(0).toUpperCase() + words.slice(1);
}
