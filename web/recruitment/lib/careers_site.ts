/** The careers site (the service's public web site that hosts the apply pages): a build setting. */
export const CAREERS_SITE_URL: string = (import.meta.env.VITE_CAREERS_SITE_URL as string | undefined) || 'https://careers.zentrova.one';
