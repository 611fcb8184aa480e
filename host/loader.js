// Application loader: reads the boot manifest, fetches the application's files, checks each against its
// "sha256-" integrity value and only then starts the runtime. A mismatch stops the start with one console
// line naming the file.
(function () {
    "use strict";

    var framework = "_framework/";

    // Start-up marks (ms since the navigation began) on the debug console: the desktop shell prints them
    // with G_MESSAGES_DEBUG=vellamore, and the window's cold-start benchmark reads them.
    function mark(step) {
        console.debug("[start] " + step + ": " + performance.now().toFixed(1) + " ms");
    }
    mark("loader running");

    function base64(bytes) {
        var text = "";
        for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
        return btoa(text);
    }

    function integrityOf(buffer) {
        return crypto.subtle.digest("SHA-256", buffer).then(function (digest) {
            return "sha256-" + base64(new Uint8Array(digest));
        });
    }

    function IntegrityError(name) {
        this.message = "Integrity check failed for " + framework + name + ": its bytes do not match the boot manifest";
    }

    // With the game's default preferences the cover and the first pages draw with these faces.
    var FIRST_FONTS = ['16px "Georgia"', 'italic 16px "Georgia"', '16px "Arial"', '16px "Verdana"'];
    // The book is up well before this; the other faces then load without slowing its start.
    var REST_OF_FACES_AFTER_MS = 2000;

    function fetchResponse(url) {
        return fetch(url, { cache: "no-cache" }).then(function (response) {
            if (!response.ok) throw new Error("Failed to load " + url + ": status " + response.status);
            return response;
        });
    }

    function fetchBytes(url) {
        return fetchResponse(url).then(function (response) { return response.arrayBuffer(); });
    }

    // Compiles the module as its bytes arrive where the engine can (it needs the wasm content type),
    // else from the whole bytes; `bytes` is the whole module, for the integrity check.
    function compileWhileFetched(response) {
        var bytes = response.clone().arrayBuffer();
        var compiling = typeof WebAssembly.compileStreaming === "function"
            ? WebAssembly.compileStreaming(response).catch(function () { return bytes.then(WebAssembly.compile); })
            : bytes.then(WebAssembly.compile);
        compiling.bytes = bytes;
        return compiling;
    }

    function fetchChecked(name, integrity) {
        return fetchBytes(framework + name).then(function (buffer) {
            mark(name + " fetched");
            return integrityOf(buffer).then(function (actual) {
                if (actual !== integrity) throw new IntegrityError(name);
                mark(name + " checked");
                return buffer;
            });
        });
    }

    // Runs the checked script bytes themselves, so nothing unchecked is ever executed.
    function runScript(buffer) {
        return new Promise(function (resolve, reject) {
            var url = URL.createObjectURL(new Blob([buffer], { type: "application/javascript" }));
            var script = document.createElement("script");
            script.type = "application/javascript";
            script.src = url;
            script.onload = function () { URL.revokeObjectURL(url); resolve(); };
            script.onerror = function () { reject(new Error("The application script could not run")); };
            document.body.appendChild(script);
        });
    }

    // The module compiles while its bytes are checked, the fonts load and the script runs: compiling runs
    // nothing, and only a module whose bytes passed the check is instantiated.
    function start(boot) {
        var runtime = boot.resources.runtime;
        var names = Object.keys(runtime);
        var script = names.filter(function (n) { return /\.js$/.test(n); })[0];
        var module = names.filter(function (n) { return /\.wasm$/.test(n); })[0];
        var scriptRun = fetchChecked(script, runtime[script]).then(runScript).then(function () { mark("script run"); });
        var compiled = fetchResponse(framework + module).then(function (response) {
            var compiling = compileWhileFetched(response);
            compiling.catch(function () {}); // a module that fails its check is never used, compiled or not
            return compiling.bytes.then(function (buffer) {
                mark(module + " fetched");
                return integrityOf(buffer);
            }).then(function (actual) {
                if (actual !== runtime[module]) throw new IntegrityError(module);
                mark(module + " checked");
                return compiling;
            });
        }).then(function (wasm) { mark(module + " compiled"); return wasm; });
        // The UI framework's runtime links its style sheet and loads the faces the start draws with once
        // the application's own files are asked for (they come first); it reads any other face when text
        // first needs it, and all of them in the background once the book is up.
        var ui = window.UiRuntime;
        var fonts = Promise.resolve(ui && ui.prepare(FIRST_FONTS)).then(function () { mark("fonts ready"); });
        return Promise.all([scriptRun, compiled, fonts]).then(function (ready) {
            var wasm = ready[1];
            var factory = window[boot.entryFactory];
            if (typeof factory !== "function") throw new Error("The application script defines no " + boot.entryFactory);
            return factory({
                arguments: [],
                instantiateWasm: function (imports, receive) {
                    WebAssembly.instantiate(wasm, imports).then(function (instance) { receive(instance, wasm); },
                        function (error) { console.error("The application module could not be instantiated: " + error); });
                    return {};
                },
            });
        }).then(function (app) {
            mark("application started");
            if (ui && ui.loadAllFaces) setTimeout(ui.loadAllFaces, REST_OF_FACES_AFTER_MS);
            return app;
        });
    }

    fetchBytes(framework + "boot.json")
        .then(function (buffer) {
            mark("boot.json fetched");
            return JSON.parse(new TextDecoder().decode(buffer));
        })
        .then(start)
        .catch(function (error) { console.error(error && error.message ? error.message : String(error)); });
})();
