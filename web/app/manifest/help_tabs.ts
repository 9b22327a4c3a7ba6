/** The tabs of the help centre, which a link into it may name: the frame's own, then those features add. */
export const HELP_TABS = ['tutorials', 'faqs', 'tickets'] as const;
export type HelpTab = (typeof HELP_TABS)[number];
