// E-mail client: mailboxes, threads, the reader and composer windows.
export { emailFeature } from './feature';
