import { version as webVersion } from '../../../package.json';

/** Branding of the about page; the web site is a build setting. */
export const ABOUT_TEXT = {
  tagLine: 'One workspace for everything your team does',
  heading: 'Zentrova One',
  description: 'Messages, meetings, projects, documents and people — together in one desktop workspace built for focused teams.',
  version: (version: string) => `Version ${version}`,
  checking: 'Checking for updates…',
  latest: 'You are on the latest version',
  available: 'A new version is available',
  failed: 'Could not check for updates',
  idle: 'Check for the latest updates',
  checkButton: 'Check for Updates',
  checkingButton: 'Checking...',
  back: 'Back to About',
  lastUpdated: 'Last updated: ',
  cards: {
    whatsNew: ['What\'s New', 'View Release Notes'],
    docs: ['Documentation', 'Open Docs'],
    support: ['Support', 'Get Support'],
    privacy: ['Privacy Policy', 'Read Policy'],
    terms: ['Terms of Service', 'Read Terms'],
    licenses: ['Licenses', 'View Licenses'],
    acknowledgments: ['Acknowledgments', 'View Credits'],
  },
} as const;

export const WEB_BUILD_VERSION: string = webVersion;
export const PRODUCT_SITE_URL: string = (import.meta.env.VITE_PRODUCT_SITE_URL as string | undefined) || 'https://www.zentrova.one';
