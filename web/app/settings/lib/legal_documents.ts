/** The legal documents the about page opens in its reader. */

export interface LegalDocument {
  title: string;
  lastUpdated: string;
  sections: Array<{ title: string; body: string }>;
}

export type LegalDocumentId = 'privacy' | 'terms' | 'licenses' | 'acknowledgments';

export const LEGAL_DOCUMENTS: Record<LegalDocumentId, LegalDocument> = {
  privacy: {
    title: 'Privacy Policy',
    lastUpdated: '2026-12-01',
    sections: [
      { title: 'What we collect', body: 'Your account details, the content you and your organisation create, and the technical data needed to keep you signed in (device name, address and time of use of each session).' },
      { title: 'How we use it', body: 'To run the workspace for your organisation, to secure your account and to answer your requests for support. We do not sell personal data.' },
      { title: 'Where it is kept', body: 'On the workspace service your organisation uses. On this device the app keeps your session in the system’s secure store and a local cache that you can clear by signing out.' },
      { title: 'Your choices', body: 'You can review and revoke your sessions, change your notification choices and ask your administrator to export or delete your data.' },
    ],
  },
  terms: {
    title: 'Terms of Service',
    lastUpdated: '2026-12-01',
    sections: [
      { title: 'Using the service', body: 'Zentrova One is provided to you through your organisation. Use it in line with your organisation’s rules and the law.' },
      { title: 'Your content', body: 'Content you create belongs to you or your organisation. You give the service the rights it needs to store and show it to the people you share it with.' },
      { title: 'Availability', body: 'We work to keep the service available and secure, but it is provided as is, without guarantees beyond those your organisation’s agreement gives.' },
    ],
  },
  licenses: {
    title: 'Licenses',
    lastUpdated: '2026-12-01',
    sections: [
      { title: 'Zentrova One', body: 'The desktop program and the web client are licensed to your organisation under its agreement.' },
      { title: 'Open-source components', body: 'The app includes open-source software, among others React, TanStack Query, zustand, Radix UI, Tailwind CSS, lucide, DOMPurify, mammoth, Papa Parse and ExcelJS, each under its own license (MIT, Apache-2.0, BSD-2-Clause or MPL-2.0 / Apache-2.0 for DOMPurify).' },
    ],
  },
  acknowledgments: {
    title: 'Acknowledgments',
    lastUpdated: '2026-12-01',
    sections: [
      { title: 'Open source', body: 'Thanks to the people who build and maintain the open-source projects this app stands on.' },
      { title: 'Our members', body: 'Thanks to every team that sent us feedback, bug reports and ideas.' },
    ],
  },
};
